// The configuration tables read from "config.xml" with libxml2: four typed
// ordered maps (string, double, int, bool) filled from group elements of the
// root. Lookups of absent keys insert and return the zero value.
// Relies on the fatal report for a missing or malformed file.
#pragma once

#include <map>
#include <string>

class XMLSimple {
public:
    XMLSimple() = default;

    // Fills the four tables from the named file (the engine reads
    // "config.xml"); ends the program on a missing or malformed file.
    void load(const std::string& fileName = "config.xml");

    double getDouble(std::string key);
    int getInt(std::string key);
    bool getBool(std::string key);

    std::map<std::string, std::string> stringTable;
    std::map<std::string, double> doubleTable;
    std::map<std::string, int> intTable;
    std::map<std::string, bool> boolTable;
};

/*
 * Reads a whole configuration file into memory, parses it with libxml2 and copies every child of
 * each root-level element into the table the element's name selects. Groups named "string",
 * "double", "int" and "bool" fill their tables; children of any other element are read and
 * dropped. Each load first clears all four tables. Within a table, a later entry with the same
 * name overwrites an earlier one.
 */
#include "XMLSimple.h"

#include "FailCheck.h"
#include "platform/Platform.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::string nodeText(xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    // xmlNodeGetContent returns a newly allocated copy of all the text below the node, hence the
    // xmlFree; a null result becomes "".
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    if (content) xmlFree(content);
    return text;
}

std::string nodeName(xmlNode* node) {
    return node->name ? reinterpret_cast<const char*>(node->name) : "";
}

}  // namespace

void XMLSimple::load(const std::string& fileName) {
    stringTable.clear();
    doubleTable.clear();
    intTable.clear();
    boolTable.clear();

    // Read here, never waiting: libxml2 opening the file itself would
    // wait for ever on a named pipe.
    std::vector<unsigned char> bytes;
    switch (platform::readWholeFile(fileName, bytes)) {
    case platform::FileReadResult::ok: break;
    case platform::FileReadResult::notRegularFile:
        CK_CHECK_MSG(false, "XMLSimple::XMLSimple : " + fileName + " is not a regular file");
        break;
    default: CK_CHECK_MSG(false, "XMLSimple::XMLSimple : file missing");
    }
    // Past the int range libxml2 takes, no configuration is meant.
    CK_CHECK_MSG(bytes.size() < (size_t(1) << 30), "XMLSimple::XMLSimple : could not parse xml file");

    xmlDoc* doc = xmlReadMemory(reinterpret_cast<const char*>(bytes.data()),
                                static_cast<int>(bytes.size()), fileName.c_str(), nullptr,
                                XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NONET);
    CK_CHECK_MSG(doc != NULL, "XMLSimple::XMLSimple : could not parse xml file");

    xmlNode* root = xmlDocGetRootElement(doc);
    for (xmlNode* group = root ? root->children : nullptr; group; group = group->next) {
        if (group->type != XML_ELEMENT_NODE) continue;
        const std::string groupName = nodeName(group);
        // Every child node of a group is an entry, whatever its kind: the
        // white space between elements becomes an entry named "text".
        for (xmlNode* entry = group->children; entry; entry = entry->next) {
            const std::string key = nodeName(entry);
            const std::string text = nodeText(entry);
            if (groupName == "string") {
                stringTable[key] = text;
            } else if (groupName == "double") {
                // atof and atoi stop at the first character that is not part of a number: "12abc"
                // gives 12 and "abc" gives 0, with no report.
                doubleTable[key] = std::atof(text.c_str());
            } else if (groupName == "int") {
                intTable[key] = std::atoi(text.c_str());
            } else if (groupName == "bool") {
                bool b;
                if (text == "true") {
                    b = true;
                } else if (text == "false") {
                    b = false;
                } else {
                    // Any other text goes through atoi: "1" gives true, while "0" and "yes" give
                    // false (atoi returns 0) and "2" ends the program. The white space between
                    // elements, such as a newline and indent, also reads as 0 and sets "text" to
                    // false.
                    const int value = std::atoi(text.c_str());
                    if (!(value == 0 || value == 1)) {
                        // The document is freed before the check because a failing check ends the
                        // program.
                        xmlFreeDoc(doc);
                        CK_CHECK_MSG(value == 0 || value == 1, "Erroneous bool value in xml");
                    }
                    b = (value == 1);
                }
                boolTable[key] = b;
            }
        }
    }
    xmlFreeDoc(doc);
}

double XMLSimple::getDouble(std::string key) { return doubleTable[key]; }
int XMLSimple::getInt(std::string key) { return intTable[key]; }
bool XMLSimple::getBool(std::string key) { return boolTable[key]; }

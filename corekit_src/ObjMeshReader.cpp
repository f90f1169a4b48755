// Reading of OBJ files and their MTL material libraries into an ObjMesh.
// Both files are read in two passes (count, then fill) from memory, which
// keeps every read bounded and lets faults name the file and the line.

#include "ObjMesh.h"
#include "platform/Platform.h"

#include "FailCheck.h"
#include "GLManager.h"
#include "Sprite.h"
#include "SpriteManager.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Longest token or rest of line kept from an OBJ line (a 128-byte buffer).
constexpr size_t OBJ_LINE_MAX = 127;
// The same for MTL lines (a 512-byte buffer).
constexpr size_t MTL_LINE_MAX = 511;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A read position in a whole text file, counting lines.
class TextCursor {
public:
    explicit TextCursor(const std::string& parText) : text(parText) {}

    int line() const { return lineNumber; }

    // Skips white space (line breaks included), then reads at most maxLen
    // characters of the next token; false at the end of the text.
    bool readToken(std::string& token, size_t maxLen) {
        while (pos < text.size() && (isBlank(text[pos]) || text[pos] == '\n')) advance();
        return readWord(token, maxLen);
    }

    // The next word of the current line (spaces skipped, the line break
    // not crossed); empty when the line has none.
    std::string readWordOnLine(size_t maxLen) {
        skipBlanks();
        std::string word;
        readWord(word, maxLen);
        return word;
    }

    // The rest of the current line up to and including its line break, at
    // most maxLen characters; the whole line is consumed, so the part of
    // an over-long line beyond maxLen is dropped, never read as tokens.
    std::string readRestOfLine(size_t maxLen) {
        std::string rest;
        while (pos < text.size()) {
            char c = text[pos];
            advance();
            if (rest.size() < maxLen) rest.push_back(c);
            if (c == '\n') break;
        }
        return rest;
    }

    // Skips the whole rest of the current line, however long.
    void skipLine() {
        while (pos < text.size()) {
            char c = text[pos];
            advance();
            if (c == '\n') break;
        }
    }

    // Reads a number on the current line into value; false (value kept)
    // when the line has no further number.
    bool readFloatOnLine(float& value) {
        skipBlanks();
        if (pos >= text.size() || text[pos] == '\n') return false;
        const char* start = text.c_str() + pos;
        char* end = nullptr;
        float v = std::strtof(start, &end);
        if (end == start) return false;
        pos += static_cast<size_t>(end - start);
        value = v;
        return true;
    }

private:
    void advance() {
        if (text[pos] == '\n') ++lineNumber;
        ++pos;
    }
    void skipBlanks() {
        while (pos < text.size() && isBlank(text[pos])) ++pos;
    }
    bool readWord(std::string& token, size_t maxLen) {
        token.clear();
        while (pos < text.size() && !isBlank(text[pos]) && text[pos] != '\n' &&
               token.size() < maxLen) {
            token.push_back(text[pos]);
            ++pos;
        }
        return !token.empty();
    }

    const std::string& text;
    size_t pos = 0;
    int lineNumber = 1;
};

std::string readWholeText(FILE* file) {
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    return text;
}

// Removes the line break (and a carriage return before it) from a rest of
// line.
std::string withoutLineBreak(std::string s) {
    if (!s.empty() && s.back() == '\n') s.pop_back();
    if (!s.empty() && s.back() == '\r') s.pop_back();
    return s;
}

// Parses a whole decimal integer (optional sign); false on anything else or
// on overflow. *next receives the position after the digits.
bool parseInt(const char* s, int32_t& value, const char** next) {
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (end == s || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    // strtol accepts leading white space; a face token has none.
    if (isBlank(*s) || *s == '\n') return false;
    value = static_cast<int32_t>(v);
    *next = end;
    return true;
}

// The four ways an OBJ face names its vertices.
enum class FaceForm { VertexNormal, VertexTexNormal, VertexTex, Vertex };

struct FaceVertex {
    int32_t v = 0, t = 0, n = 0;
};

// Does the whole token have the form? Fills the indices it names.
bool matchFaceToken(const std::string& token, FaceForm form, FaceVertex& fv) {
    const char* p = token.c_str();
    const char* next = nullptr;
    fv = FaceVertex();
    if (!parseInt(p, fv.v, &next)) return false;
    p = next;
    switch (form) {
    case FaceForm::Vertex:
        break;
    case FaceForm::VertexNormal:
        if (std::strncmp(p, "//", 2) != 0 || !parseInt(p + 2, fv.n, &next)) return false;
        p = next;
        break;
    case FaceForm::VertexTex:
        if (*p != '/' || !parseInt(p + 1, fv.t, &next)) return false;
        p = next;
        break;
    case FaceForm::VertexTexNormal:
        if (*p != '/' || !parseInt(p + 1, fv.t, &next)) return false;
        p = next;
        if (*p != '/' || !parseInt(p + 1, fv.n, &next)) return false;
        p = next;
        break;
    }
    return *p == '\0';
}

// Reads the vertices of a face line (after the "f" token): the first
// vertex decides the form, further vertices are read while they have it.
// A face of fewer than three vertices ends the program.
std::vector<FaceVertex> readFace(TextCursor& cursor, const std::string& fileName,
                                 FaceForm& form) {
    std::vector<FaceVertex> face;
    const int line = cursor.line();
    std::string token = cursor.readWordOnLine(OBJ_LINE_MAX);
    FaceVertex fv;
    if (token.find("//") != std::string::npos) {
        form = FaceForm::VertexNormal;
    } else if (matchFaceToken(token, FaceForm::VertexTexNormal, fv)) {
        form = FaceForm::VertexTexNormal;
    } else if (matchFaceToken(token, FaceForm::VertexTex, fv)) {
        form = FaceForm::VertexTex;
    } else {
        form = FaceForm::Vertex;
    }
    while (!token.empty() && matchFaceToken(token, form, fv)) {
        face.push_back(fv);
        token = cursor.readWordOnLine(OBJ_LINE_MAX);
    }
    const std::string where = "'" + fileName + "' line " + std::to_string(line);
    CK_CHECK_MSG(face.size() >= 3, "glmReadOBJ(): face with fewer than three vertices in " + where);
    cursor.skipLine();
    return face;
}

void checkIndex(int32_t index, int32_t count, const char* what, const std::string& fileName,
                int line) {
    CK_CHECK_MSG(index >= 1 && index <= count,
                 "glmReadOBJ(): " + std::string(what) + " index " + std::to_string(index) +
                     " outside 1.." + std::to_string(count) + " in '" + fileName + "' line " +
                     std::to_string(line));
}

// The OBJ path up to and including its last forward slash.
std::string mtlDirectory(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// True when a file named from inside a model (its material library, a
// texture) stays in the model's own folder tree: not absolute, and its
// ".." parts never climb above the folder. A model is data of the game,
// so what it names is read only where the model itself lies.
bool staysInModelFolder(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name[0] == '~') return name.empty();
    int depth = 0;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

// The program's own rule for a file a model names (ObjMesh::fileCheck).
void checkNamedFile(const std::string& path, const char* what) {
    if (ObjMesh::fileCheck == nullptr) return;
    const std::string problem = ObjMesh::fileCheck(path);
    CK_CHECK_MSG(problem.empty(),
                 std::string("glmReadMTL() failed: the ") + what + " cannot be read: " + problem + ".");
}

// The OBJ path up to and including its last slash or backslash.
std::string textureDirectory(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A map line after its token: optional " -s su sv sw", then the file name.
void readTextureMap(TextCursor& cursor, ObjMesh& mesh, ObjMaterial& material) {
    std::string rest = withoutLineBreak(cursor.readRestOfLine(MTL_LINE_MAX));
    float scale[3] = {1.f, 1.f, 1.f};
    size_t nameStart = 1;
    if (rest.size() > 3 && rest.compare(0, 4, " -s ") == 0) {
        const char* p = rest.c_str() + 4;
        for (int i = 0; i < 3; ++i) {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            if (end == p) break;
            scale[i] = v;
            p = end;
        }
        nameStart = static_cast<size_t>(p - rest.c_str());
    }
    size_t first = rest.find_first_not_of(" \t", std::min(nameStart, rest.size()));
    if (first == std::string::npos) return;  // no file name: nothing to load
    size_t last = rest.find_last_not_of(" \t\r");
    std::string name = rest.substr(first, last - first + 1);

    CK_CHECK_MSG(staysInModelFolder(name), "glmReadMTL() failed: the texture \"" + name +
                                               "\" of model \"" + mesh.path +
                                               "\" lies outside the model's folder.");
    const std::string texturePath = textureDirectory(mesh.path) + name;
    checkNamedFile(texturePath, "texture");
    if (material.texture) GLManager::spriteManager->deleteSprite(material.texture);
    material.texture = GLManager::spriteManager->createSprite(texturePath, 1);
    for (int i = 0; i < 3; ++i) material.textureScale[i] = scale[i];
}

void readMtl(ObjMesh& mesh, const std::string& libraryName) {
    CK_CHECK_MSG(staysInModelFolder(libraryName),
                 "glmReadMTL() failed: the material file \"" + libraryName + "\" of model \"" +
                     mesh.path + "\" lies outside the model's folder.");
    const std::string mtlPath = mtlDirectory(mesh.path) + libraryName;
    checkNamedFile(mtlPath, "material file");
    FILE* file = platform::openRegularFile(mtlPath);
    CK_CHECK_MSG(file, "glmReadMTL() failed: can't open material file \"" + mtlPath + "\"" +
                           (platform::isNonRegularFile(mtlPath) ? " (it is not a regular file)."
                                                                 : "."));
    const std::string text = readWholeText(file);
    std::fclose(file);

    // First pass: one material per newmtl line, plus "default".
    size_t count = 1;
    {
        TextCursor cursor(text);
        std::string token;
        while (cursor.readToken(token, MTL_LINE_MAX)) {
            if (token[0] == 'n') ++count;
            cursor.skipLine();
        }
    }
    // A later library replaces an earlier one: hand its textures back.
    for (ObjMaterial& material : mesh.materials)
        if (material.texture) GLManager::spriteManager->deleteSprite(material.texture);
    mesh.materials.assign(count, ObjMaterial());
    mesh.materials[0].name = "default";

    // Second pass: lines before the first newmtl change "default".
    TextCursor cursor(text);
    std::string token;
    size_t current = 0;
    while (cursor.readToken(token, MTL_LINE_MAX)) {
        ObjMaterial& material = mesh.materials[current];
        switch (token[0]) {
        case 'n':
            ++current;
            mesh.materials[current].name = cursor.readWordOnLine(MTL_LINE_MAX);
            cursor.skipLine();
            break;
        case 'N': {
            float f = 0.f;
            cursor.readFloatOnLine(f);
            material.shininess = f / 1000.f * 128.f;
            cursor.skipLine();
            break;
        }
        case 'K': {
            float* target = nullptr;
            if (token == "Ka") target = material.ambient;
            else if (token == "Kd") target = material.diffuse;
            else if (token == "Ks") target = material.specular;
            if (target) {
                for (int i = 0; i < 3; ++i) cursor.readFloatOnLine(target[i]);
            }
            cursor.skipLine();
            break;
        }
        case 'm':
            // A map_Ka line wins over every other map of the material.
            if (token == "map_Ka") {
                material.hasMapKa = true;
            } else if (material.hasMapKa) {
                cursor.skipLine();
                break;
            }
            readTextureMap(cursor, mesh, material);
            break;
        default:
            cursor.skipLine();
            break;
        }
    }
}

}  // namespace

ObjMesh::FileCheck ObjMesh::fileCheck = nullptr;

ObjMesh* ObjMesh::readObj(const std::string& fileName) {
    FILE* file = platform::openRegularFile(fileName);
    CK_CHECK_MSG(file, "glmReadOBJ() failed: can't open data file:" + fileName +
                           (platform::isNonRegularFile(fileName) ? " (it is not a regular file)" : ""));
    const std::string text = readWholeText(file);
    std::fclose(file);

    ObjMesh* mesh = new ObjMesh();
    mesh->path = fileName;
    mesh->addGroup("default");

    // First pass: count, create the groups, read the material library.
    size_t numvertices = 0, numnormals = 0, numtexcoords = 0, numtriangles = 0;
    {
        TextCursor cursor(text);
        std::string token;
        while (cursor.readToken(token, OBJ_LINE_MAX)) {
            switch (token[0]) {
            case 'v':
                if (token == "v") ++numvertices;
                else if (token == "vn") ++numnormals;
                else if (token == "vt") ++numtexcoords;
                else {
                    std::printf("glmFirstPass(): Unknown token \"%s\".\n", token.c_str());
                    exitProgram(1);
                }
                cursor.skipLine();
                break;
            case 'm':
                mesh->mtllibname = cursor.readWordOnLine(OBJ_LINE_MAX);
                cursor.skipLine();
                readMtl(*mesh, mesh->mtllibname);
                break;
            case 'g': {
                std::string name = withoutLineBreak(cursor.readRestOfLine(OBJ_LINE_MAX));
                if (!mesh->findGroup(name)) mesh->addGroup(name);
                break;
            }
            case 'f': {
                FaceForm form;
                numtriangles += readFace(cursor, fileName, form).size() - 2;
                break;
            }
            default:
                cursor.skipLine();
                break;
            }
        }
    }
    mesh->vertices.reserve(numvertices + 1);
    mesh->vertices.assign(1, Vector3f());
    mesh->normals.reserve(numnormals + 1);
    mesh->normals.assign(1, Vector3f());
    mesh->texcoords.reserve(numtexcoords + 1);
    mesh->texcoords.assign(1, Vector2f());
    mesh->triangles.reserve(numtriangles);

    // Second pass: fill the arrays.
    TextCursor cursor(text);
    std::string token;
    ObjGroup* group = mesh->findGroup("default");
    int32_t material = 0;
    while (cursor.readToken(token, OBJ_LINE_MAX)) {
        switch (token[0]) {
        case 'v': {
            Vector3f value;
            if (token == "vt") {
                float u = 0.f, v = 0.f;
                cursor.readFloatOnLine(u);
                cursor.readFloatOnLine(v);
                mesh->texcoords.push_back(Vector2f(u, 1.f - v));
            } else {
                for (int i = 0; i < 3; ++i) cursor.readFloatOnLine(value[i]);
                if (token == "v") mesh->vertices.push_back(value);
                else mesh->normals.push_back(value);
            }
            cursor.skipLine();
            break;
        }
        case 'g': {
            std::string name = withoutLineBreak(cursor.readRestOfLine(OBJ_LINE_MAX));
            group = mesh->findGroup(name);
            group->material = material;
            break;
        }
        case 'u': {
            std::string name = cursor.readWordOnLine(OBJ_LINE_MAX);
            cursor.skipLine();
            material = mesh->findMaterial(name);
            group->material = material;
            break;
        }
        case 'f': {
            const int line = cursor.line();
            FaceForm form;
            std::vector<FaceVertex> face = readFace(cursor, fileName, form);
            for (const FaceVertex& fv : face) {
                // Against the totals: a face may name vertices listed after it.
                checkIndex(fv.v, static_cast<int32_t>(numvertices), "vertex", fileName, line);
                if (form == FaceForm::VertexTex || form == FaceForm::VertexTexNormal)
                    checkIndex(fv.t, static_cast<int32_t>(numtexcoords), "texture coordinate",
                               fileName, line);
                if (form == FaceForm::VertexNormal || form == FaceForm::VertexTexNormal)
                    checkIndex(fv.n, static_cast<int32_t>(numnormals), "normal", fileName, line);
            }
            // A fan around the first vertex.
            for (size_t i = 2; i < face.size(); ++i) {
                const FaceVertex* corners[3] = {&face[0], &face[i - 1], &face[i]};
                ObjTriangle triangle;
                for (int k = 0; k < 3; ++k) {
                    triangle.vindices[k] = corners[k]->v;
                    triangle.tindices[k] = corners[k]->t;
                    triangle.nindices[k] = corners[k]->n;
                }
                group->triangles.push_back(static_cast<int32_t>(mesh->triangles.size()));
                mesh->triangles.push_back(triangle);
            }
            break;
        }
        default:
            cursor.skipLine();
            break;
        }
    }
    return mesh;
}

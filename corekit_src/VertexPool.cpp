/*
 * Keeps vertex pages, each a pair of buffers sized for a fixed vertex count together with a map of
 * its free runs. add finds the first page of the same texture, kind and draw group with a run long
 * enough, or creates one. It then copies the vertices in with glBufferSubData and returns the
 * range. release gives a run back, joined with its free neighbours. want queues a range on its
 * page for the frame, and drawWanted walks the pages in drawOrder, making one glMultiDrawArrays
 * call per page with queued ranges before clearing them.
 */
#include "VertexPool.h"

#include "FailCheck.h"
#include "GLManager.h"
#include "GLTime.h"

#include <GL/glew.h>

#include <algorithm>

VertexPool::VertexPool(int32_t parPageVertices) : pageVertices(parPageVertices) {
    CK_CHECK(pageVertices > 0);
}

VertexPool::~VertexPool() {
    if (!supported()) return;
    GLTime::Span span;
    for (Page& p : pages) {
        GLuint names[2] = {p.positions, p.texCoords};
        glDeleteBuffersARB(2, names);
    }
}

// These GL calls are GLEW function pointers, which are null when the context lacks them.
bool VertexPool::supported() {
    return GLManager::vboSupported && glMultiDrawArrays != nullptr &&
           glBufferSubDataARB != nullptr && glGenBuffersARB != nullptr;
}

int32_t VertexPool::newPage(unsigned int texture, bool quads, bool last, int32_t capacity) {
    Page p;
    p.texture = texture;
    p.quads = quads;
    p.last = last;
    p.capacity = capacity;
    // A new page starts as one free run covering all of it.
    p.freeRanges[0] = capacity;
    GLTime::Span span;
    GLuint names[2] = {0, 0};
    glGenBuffersARB(2, names);
    p.positions = names[0];
    p.texCoords = names[1];
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, p.positions);
    // A null data pointer only reserves the storage; add fills it piece by piece.
    glBufferDataARB(GL_ARRAY_BUFFER_ARB, GLsizeiptrARB(capacity) * 12, nullptr, GL_STATIC_DRAW_ARB);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, p.texCoords);
    glBufferDataARB(GL_ARRAY_BUFFER_ARB, GLsizeiptrARB(capacity) * 8, nullptr, GL_STATIC_DRAW_ARB);
    // Unbinding matters because, while an array buffer is bound, later vertex pointers given in
    // client memory would be read as offsets into it.
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    pages.push_back(std::move(p));
    const int32_t index = int32_t(pages.size()) - 1;
    drawOrder.push_back(index);
    // drawOrder holds indices, not pointers, because pages may reallocate. The stable sort keeps
    // equal pages in creation order. Take page 0 (texture 3, last), page 1 (texture 7) and page 2
    // (texture 2): the order becomes 2, 1, 0.
    std::stable_sort(drawOrder.begin(), drawOrder.end(), [this](int32_t a, int32_t b) {
        const Page &x = pages[size_t(a)], &y = pages[size_t(b)];
        if (x.last != y.last) return !x.last;
        return x.texture < y.texture;
    });
    return index;
}

int32_t VertexPool::take(Page& page, int32_t count) {
    // Runs are tried in ascending start order. With free runs {0:100, 300:50}, taking 60 vertices
    // returns 0 and leaves {60:40, 300:50}.
    for (auto it = page.freeRanges.begin(); it != page.freeRanges.end(); ++it) {
        if (it->second < count) continue;
        const int32_t first = it->first, left = it->second - count;
        page.freeRanges.erase(it);
        if (left > 0) page.freeRanges[first + count] = left;
        // Returns right after the erase, since the erased iterator is no longer valid.
        return first;
    }
    return -1;
}

VertexPool::Range VertexPool::add(unsigned int texture, bool quads, bool drawLast,
                                  const Vector3f* positions, const Vector2f* texCoords,
                                  int32_t count) {
    Range r;
    if (count <= 0 || !supported()) return r;
    for (size_t i = 0; i < pages.size() && r.page < 0; ++i) {
        Page& p = pages[i];
        if (p.texture != texture || p.quads != quads || p.last != drawLast) continue;
        const int32_t first = take(p, count);
        if (first >= 0) {
            r.page = int32_t(i);
            r.first = first;
        }
    }
    if (r.page < 0) {
        // A piece larger than pageVertices gets a page of exactly its size: 100000 vertices with
        // the default 65536 make a 100000-vertex page.
        r.page = newPage(texture, quads, drawLast, std::max(pageVertices, count));
        r.first = take(pages[size_t(r.page)], count);
        CK_CHECK(r.first >= 0);
    }
    r.count = count;
    const Page& p = pages[size_t(r.page)];
    GLTime::Span span;
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, p.positions);
    // Offsets and sizes are in bytes, 12 per position and 8 per texture coordinate.
    glBufferSubDataARB(GL_ARRAY_BUFFER_ARB, GLintptrARB(r.first) * 12, GLsizeiptrARB(count) * 12,
                       positions);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, p.texCoords);
    glBufferSubDataARB(GL_ARRAY_BUFFER_ARB, GLintptrARB(r.first) * 8, GLsizeiptrARB(count) * 8,
                       texCoords);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    used += count;
    return r;
}

void VertexPool::release(const Range& r) {
    if (r.page < 0 || size_t(r.page) >= pages.size() || r.count <= 0) return;
    std::map<int32_t, int32_t>& free = pages[size_t(r.page)].freeRanges;
    int32_t first = r.first, count = r.count;
    // Joined with the free ranges right after and right before it.
    auto after = free.find(first + count);
    if (after != free.end()) {
        count += after->second;
        free.erase(after);
    }
    // Example: releasing first 10, count 20 with free runs {0:10, 30:20} first joins with 30
    // (count 40), then with 0, leaving {0:50}.
    auto before = free.lower_bound(first);
    if (before != free.begin()) {
        --before;
        if (before->first + before->second == first) {
            first = before->first;
            count += before->second;
            free.erase(before);
        }
    }
    free[first] = count;
    // used drops by the released count, not by the size of the merged run.
    used -= r.count;
}

void VertexPool::want(const Range& r) {
    if (r.page < 0 || size_t(r.page) >= pages.size() || r.count <= 0) return;
    Page& p = pages[size_t(r.page)];
    // A range that follows the last one wanted extends it.
    if (!p.firsts.empty() && p.firsts.back() + p.counts.back() == r.first) {
        p.counts.back() += r.count;
        return;
    }
    p.firsts.push_back(r.first);
    p.counts.push_back(r.count);
}

int VertexPool::drawWanted() {
    GLTime::Span span;
    int calls = 0;
    bool begun = false;
    for (int32_t index : drawOrder) {
        Page& p = pages[size_t(index)];
        if (p.firsts.empty()) continue;
        // Client state is enabled only once some page actually draws; a frame with nothing wanted
        // makes no GL calls beyond the loop.
        if (!begun) {
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glEnable(GL_TEXTURE_2D);
            begun = true;
        }
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, p.positions);
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, p.texCoords);
        glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
        glBindTexture(GL_TEXTURE_2D, p.texture);
        glMultiDrawArrays(p.quads ? GL_QUADS : GL_TRIANGLES, p.firsts.data(), p.counts.data(),
                          GLsizei(p.firsts.size()));
        ++calls;
        // Clearing the lists means each want lasts for one drawWanted only.
        p.firsts.clear();
        p.counts.clear();
    }
    if (begun) {
        // Unbinds the buffer for the same reason as in newPage; GL_TEXTURE_2D is left enabled.
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    return calls;
}

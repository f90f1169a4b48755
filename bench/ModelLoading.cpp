// Reading and preparing OBJ models (no window needed): parsing both passes,
// facet and vertex normals, and the segment test against every triangle,
// for a generated grid mesh of about 20 000 triangles.
#include "ObjMesh.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Removes the generated file when the program ends.
struct TempFile {
    std::string path;
    ~TempFile() {
        if (!path.empty()) unlink(path.c_str());
    }
};

// A gently waved grid of n x n quads, written once per process.
const std::string& gridFile() {
    static TempFile file;
    std::string& path = file.path;
    if (!path.empty()) return path;
    char name[] = "/tmp/blockscape-bench-XXXXXX.obj";
    int fd = mkstemps(name, 4);
    path = name;
    FILE* f = fdopen(fd, "w");
    const int n = 100;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            std::fprintf(f, "v %d %f %d\n", x, 0.1 * ((x * 7 + z * 3) % 5), z);
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) std::fprintf(f, "vt %f %f\n", x / double(n), z / double(n));
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const int a = z * (n + 1) + x + 1;
            std::fprintf(f, "f %d/%d %d/%d %d/%d %d/%d\n", a, a, a + n + 1, a + n + 1, a + n + 2,
                         a + n + 2, a + 1, a + 1);
        }
    std::fclose(f);
    return path;
}

void BM_ReadObj(benchmark::State& state) {
    const std::string& file = gridFile();
    for (auto _ : state) {
        std::unique_ptr<ObjMesh> mesh(ObjMesh::readObj(file));
        benchmark::DoNotOptimize(mesh->triangles.data());
    }
}
BENCHMARK(BM_ReadObj)->Unit(benchmark::kMillisecond);

void BM_Normals(benchmark::State& state) {
    std::unique_ptr<ObjMesh> mesh(ObjMesh::readObj(gridFile()));
    for (auto _ : state) {
        mesh->computeFacetNormals();
        mesh->computeVertexNormals(90.f);
        benchmark::DoNotOptimize(mesh->normals.data());
    }
}
BENCHMARK(BM_Normals)->Unit(benchmark::kMillisecond);

void BM_SegmentAgainstTriangles(benchmark::State& state) {
    std::unique_ptr<ObjMesh> mesh(ObjMesh::readObj(gridFile()));
    mesh->computeFacetNormals();
    Vector3f out;
    for (auto _ : state) {
        bool hit = mesh->intersectSegment(Vector3f(50.5f, 5.f, 50.5f), Vector3f(50.5f, -5.f, 50.5f),
                                          out);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_SegmentAgainstTriangles)->Unit(benchmark::kMicrosecond);

}  // namespace

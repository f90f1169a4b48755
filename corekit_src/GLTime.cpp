/*
 * Each Span adds the calling thread's processor nanoseconds, from its construction to its
 * destruction, to one shared total.
 */
#include "GLTime.h"

#include "platform/Platform.h"

int64_t GLTime::total = 0;

GLTime::Span::Span() : start(platform::threadCpuNanos()) {}

GLTime::Span::~Span() { total += platform::threadCpuNanos() - start; }

int64_t GLTime::nanos() { return total; }

void GLTime::reset() { total = 0; }

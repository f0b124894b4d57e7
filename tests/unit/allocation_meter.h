// How many bytes a piece of work held at once at the most, counted by the test program's own
// operator new and delete, which stand in for the standard ones. What the C libraries allocate
// with malloc (libjpeg's buffers, zlib's window) is not counted: what is, is what our own code
// keeps, the rows and passes and frames a reader holds.
#pragma once

#include <cstddef>

class AllocationMeter {
public:
    // Counts from now on; one meter at a time.
    AllocationMeter();

    // The most held at once since the meter was made, above what was held then.
    std::size_t peak() const;

private:
    std::size_t start_;
};

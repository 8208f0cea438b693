#pragma once
// Heap accounting for a whole benchmark program: the live bytes of every operator new and their
// peak since the last reset. A program that calls one of these functions takes in the counting
// operators new and delete of BenchHeap.cpp; the others keep the library's own.

#include <cstddef>

std::size_t JexBenchHeapLive();
std::size_t JexBenchHeapPeak();
// Makes the peak the live bytes of now, so that the next peak is measured from here.
void JexBenchHeapResetPeak();

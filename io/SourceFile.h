#pragma once
// Reading a program's bytes whole, from a regular file or from standard input ("-").
//
// Only a regular file is read: a folder, a FIFO, a device or a socket is refused before any
// byte is read, so that /dev/zero cannot fill the memory and a FIFO without a writer cannot
// hold the run for ever. Every source is bounded by MaxProgramBytes. A file that grows, shrinks
// or is written while it is read is refused: the result would be of a program that never was.

#include <cstddef>
#include <string>
#include <string_view>

#include "FileResult.h"

// One GiB: a hundred times the longest CAM programs shops send to a control, and well under
// the line numbers a run counts.
inline constexpr std::size_t MaxProgramBytes = std::size_t{1} << 30;

FileResult ReadSourceBytes(std::u16string_view path, std::string& bytes, FileIdentity& identity);

#pragma once
// Time since this process was started by the kernel (not since main()): start-up figures then
// include loading the program and its libraries, as a user waiting for the picture sees them.

namespace kv::platform {

// Milliseconds since the process started; resolution is the kernel's clock tick (10 ms).
// Negative when /proc cannot tell.
double millisecondsSinceProcessStart();

}  // namespace kv::platform

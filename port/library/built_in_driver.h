#pragma once
// The driver file that the program loads, built in: a world embedded in another program
// needs no data folder.

namespace zot {

// Makes the platform take the built-in file; for every world of the process alike.
void BuildInTheDriverFile();

}  // namespace zot

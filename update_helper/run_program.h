// Runs one program as the update helper runs the package tools: by its
// absolute path with an argument list (never through a shell), standard
// input from /dev/null, a fixed minimal environment whatever the helper was
// given, and standard error passed on to the helper's own.
#pragma once

#include <string>
#include <vector>

namespace vnt {

struct program_result {
    int exit_code = -1;   // valid when `problem` is empty
    std::string output;   // standard output, when captured
    std::string problem;  // why it did not run or did not end normally
};

enum class program_output { passed_on, captured };

// `arguments` begins with the program's absolute path.
program_result run_program(const std::vector<std::string>& arguments, program_output output);

}  // namespace vnt

// A link connected to the scripted libusb stand-in, with a standard job
// block, outBuff32k full of 0x01 and the in-exchange pause recorded instead
// of slept.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "fake_usb.h"

namespace vnt::test {

// Upper-case hexadecimal of a byte range.
std::string hex(const std::uint8_t* bytes, std::size_t count);

// Job block values the headers of erase, blank and register commands carry.
void load_standard_job();

class fake_link_test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    fake_usb fake;
    std::vector<std::chrono::milliseconds> pauses;
};

}  // namespace vnt::test

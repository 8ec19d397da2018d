// Runs vnt561-cli in-process on a private copy of the generated data tree,
// with its output captured and an engine clock that runs ten times faster
// than real time, over the programmer simulator the tool binds with --sim.
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/cli_main.h"
#include "cli/terminal.h"
#include "engine/engine_clock.h"
#include "link/transport.h"

namespace vnt::cli::test {

namespace fs = std::filesystem;

// Virtual time moves ten times faster than the real time it waits.
class fast_clock final : public engine_clock {
public:
    std::uint64_t now_ms() override { return now_; }
    void pause_ms(std::uint32_t ms) override
    {
        now_ += ms;
        std::this_thread::sleep_for(std::chrono::microseconds(std::uint64_t{ms} * 100));
    }
    void idle() override { std::this_thread::sleep_for(std::chrono::microseconds(200)); }
    bool wait_readable(int fd, std::uint32_t ms) override
    {
        using namespace std::chrono;
        const auto start = steady_clock::now();
        const bool readable = poll_readable(fd, static_cast<int>((ms + 9) / 10));
        const auto waited =
            static_cast<std::uint64_t>(duration_cast<microseconds>(steady_clock::now() - start).count());
        now_ += readable ? std::min<std::uint64_t>(ms, waited / 100) : ms;
        return readable;
    }

private:
    std::atomic<std::uint64_t> now_{0};
};

// A FILE* whose text can be read back.
class captured_stream {
public:
    captured_stream() : file_(open_memstream(&buffer_, &size_)) {}
    ~captured_stream()
    {
        std::fclose(file_);
        std::free(buffer_);
    }
    captured_stream(const captured_stream&) = delete;
    captured_stream& operator=(const captured_stream&) = delete;

    std::FILE* file() { return file_; }
    std::string text()
    {
        std::fflush(file_);
        return {buffer_, size_};
    }

private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

struct cli_result {
    int status = -1;
    std::string out;
    std::string err;
};

inline cli_result run_tool(const std::vector<std::string>& args)
{
    captured_stream out, err;
    terminal term(out.file(), err.file());
    fast_clock clock;
    const std::vector<std::string_view> views(args.begin(), args.end());
    cli_result r;
    r.status = run_cli(views, term, clock);
    r.out = out.text();
    r.err = err.text();
    return r;
}

inline bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// The simulator's control functions, in the library the tool binds.
class sim_control {
public:
    static sim_control& get()
    {
        static sim_control instance;
        return instance;
    }
    void reset() { ASSERT_EQ(reset_(), 0); }
    void set(const std::string& key, const std::string& value)
    {
        ASSERT_EQ(configure_(key.c_str(), value.c_str()), 0) << key << "=" << value;
    }

private:
    sim_control()
    {
        void* handle = dlopen(VNT561SIM_PATH, RTLD_NOW);
        reset_ = reinterpret_cast<int (*)()>(dlsym(handle, "vnt561sim_reset"));
        configure_ = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(handle, "vnt561sim_configure"));
    }
    int (*reset_)() = nullptr;
    int (*configure_)(const char*, const char*) = nullptr;
};

// A private, writable copy of the data tree per test.
class data_copy_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("vnt_cli_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(VNT_TEST_DATA_DIR, app_dir(), fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path app_dir() const { return dir_ / "app"; }
    fs::path file(const std::string& name) const { return dir_ / name; }

    // The tool with --app-dir pointing at the copy.
    cli_result cli(std::initializer_list<std::string> args) const
    {
        std::vector<std::string> all{"--app-dir", app_dir().string()};
        all.insert(all.end(), args);
        return run_tool(all);
    }

private:
    fs::path dir_;
};

// The same with the simulated programmer, reset to a W25Q64JV in the socket.
class sim_test : public data_copy_test {
protected:
    void SetUp() override
    {
        data_copy_test::SetUp();
        ::unsetenv("VNT561_LIBUSB");
        set_link_pause([](std::chrono::milliseconds) {});
        sim().reset();
        sim().set("chip", "W25Q64JV");
    }
    void TearDown() override
    {
        set_link_pause({});
        data_copy_test::TearDown();
    }

    static sim_control& sim() { return sim_control::get(); }

    cli_result sim_cli(std::initializer_list<std::string> args) const
    {
        std::vector<std::string> all{"--app-dir", app_dir().string(), "--sim"};
        all.insert(all.end(), args);
        return run_tool(all);
    }
};

inline std::vector<std::uint8_t> read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reproducible image contents.
inline std::vector<std::uint8_t> random_bytes(std::size_t size, unsigned seed)
{
    std::mt19937 gen(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(gen());
    return bytes;
}

inline void write_file(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The last job block in a simulator trace: the last 2048-byte data phase
// (the job download, or the job stored for offline use).
inline std::vector<std::uint8_t> last_job_block(const fs::path& trace)
{
    std::ifstream in(trace);
    std::string line;
    std::string hex;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string direction, endpoint, count, bytes;
        fields >> direction >> endpoint >> count >> bytes;
        if (direction == "OUT" && count == "800")
            hex = bytes;
    }
    std::vector<std::uint8_t> block;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        block.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return block;
}

}  // namespace vnt::cli::test

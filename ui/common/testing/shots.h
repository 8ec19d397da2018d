// What the `*_shots` review programs share: saving a window as a PNG file,
// and a private copy of the installed data tree so the pictures never touch
// saved settings.
#pragma once

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <cstdio>
#include <filesystem>
#include <string>

namespace vnt::ui::testing {

inline void save_shot(QWidget& window, const QDir& folder, const QString& name)
{
    window.show();
    QApplication::processEvents();
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
    window.hide();
}

// A copy of `source` in the temporary folder, removed again with this object.
class private_data_tree {
public:
    explicit private_data_tree(const std::filesystem::path& source)
        : path_(std::filesystem::temp_directory_path() /
                ("vnt_shots_" + std::to_string(QCoreApplication::applicationPid())))
    {
        std::filesystem::remove_all(path_);
        std::filesystem::copy(source, path_, std::filesystem::copy_options::recursive);
    }
    ~private_data_tree() { std::filesystem::remove_all(path_); }
    private_data_tree(const private_data_tree&) = delete;
    private_data_tree& operator=(const private_data_tree&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace vnt::ui::testing

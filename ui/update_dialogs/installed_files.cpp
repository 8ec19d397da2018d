/*
 * Finds installed files from the folder above the running program's folder, joined with the
 * relative folder fixed at build time and the given name.
 */
#include "ui/update_dialogs/installed_files.h"

#include <QCoreApplication>

namespace vnt::ui {
namespace {

std::filesystem::path install_prefix()
{
    // lexically_normal folds the "..", so /usr/bin/.. becomes /usr, without touching the file
    // system.
    return (std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "..").lexically_normal();
}

}  // namespace

std::filesystem::path installed_data_file(std::string_view relative)
{
    return install_prefix() / VNT_DATA_RELATIVE / relative;
}

std::filesystem::path installed_private_program(std::string_view name)
{
    return install_prefix() / VNT_LIBEXEC_RELATIVE / name;
}

}  // namespace vnt::ui

/*
 * Runs the command through QProcess with stdout and stderr merged into one stream. Complete lines
 * are passed on as they arrive. When the process finishes, the rest of the output is passed on,
 * then the exit is mapped to an outcome. A failure to start is reported as unavailable. end calls
 * the done handler at most once per start.
 */
#include "ui/update_dialogs/privileged_process.h"

#include <QStringList>

#include "ui/common/qt_text.h"

namespace vnt::ui {
namespace {

// pkexec's exit codes when it ran nothing.
constexpr int authorisation_dismissed = 126;
constexpr int not_authorised = 127;

// Exit 0 means success, and 126 or 127 means pkexec ran nothing. Any other code, such as 1 from
// the program itself, gives "ended with exit code 1".
privileged_result result_of(int exit_code)
{
    if (exit_code == 0) {
        return {privileged_outcome::succeeded, {}};
    }
    if (exit_code == authorisation_dismissed || exit_code == not_authorised) {
        return {privileged_outcome::refused, QStringLiteral("administrator authorisation refused or dismissed")};
    }
    return {privileged_outcome::failed, QStringLiteral("ended with exit code %1").arg(exit_code)};
}

}  // namespace

privileged_process::privileged_process(QObject* parent) : QObject(parent)
{
    process_.setProcessChannelMode(QProcess::MergedChannels);
    connect(&process_, &QProcess::readyRead, this, [this] { pass_output(false); });
    connect(&process_, &QProcess::finished, this, [this](int exit_code, QProcess::ExitStatus status) {
        pass_output(true);
        end(status == QProcess::NormalExit
                ? result_of(exit_code)
                : privileged_result{privileged_outcome::failed, QStringLiteral("stopped by a signal")});
    });
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Other errors, such as a crash, are left to the finished handler, which reports the
        // signal case.
        if (error == QProcess::FailedToStart) {
            end({privileged_outcome::unavailable,
                 QStringLiteral("pkexec cannot be started: ") + process_.errorString()});
        }
    });
}

void privileged_process::start(const std::vector<std::string>& arguments, const QString& folder, output_handler output,
                               done_handler done)
{
    output_ = std::move(output);
    done_ = std::move(done);
    QStringList rest;
    // The list must not be empty: the first element is the program (pkexec), and the arguments
    // start at the second.
    for (auto argument = arguments.begin() + 1; argument != arguments.end(); ++argument) {
        rest.push_back(qs(*argument));
    }
    process_.setWorkingDirectory(folder);
    process_.start(qs(arguments.front()), rest);
}

void privileged_process::pass_output(bool to_the_end)
{
    // trimmed removes the line break and any surrounding blanks. A partial last line waits for
    // more output, or for the final pass.
    while (process_.canReadLine()) {
        output_(QString::fromUtf8(process_.readLine()).trimmed());
    }
    // The final pass sends output that never ended with a line break.
    if (to_the_end && process_.bytesAvailable() > 0) {
        output_(QString::fromUtf8(process_.readAll()).trimmed());
    }
}

void privileged_process::end(const privileged_result& result)
{
    if (done_) {
        // done_ is moved out and cleared before the call. This way a handler that starts another
        // call installs a new done_ undisturbed, and a second report for the same run finds
        // nothing to call.
        const done_handler done = std::move(done_);
        done_ = nullptr;
        done(result);
    }
}

}  // namespace vnt::ui

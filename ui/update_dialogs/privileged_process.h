// Runs one privileged call given as an argument list that begins with
// pkexec (never a shell string), passes its output on line by line, and
// tells how it ended: pkexec reports a refused or dismissed authorisation
// with its own exit codes. Whoever owns it keeps it alive until the call
// ends: an installer must not be stopped halfway.
#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace vnt::ui {

enum class privileged_outcome {
    succeeded,
    failed,       // the program ran and failed
    refused,      // no authorisation
    unavailable,  // pkexec could not be started
};

struct privileged_result {
    privileged_outcome outcome = privileged_outcome::failed;
    QString reason;  // empty on success
};

class privileged_process final : public QObject {
    Q_OBJECT

public:
    using output_handler = std::function<void(const QString& line)>;
    using done_handler = std::function<void(const privileged_result& result)>;

    explicit privileged_process(QObject* parent = nullptr);

    void start(const std::vector<std::string>& arguments, const QString& folder, output_handler output,
               done_handler done);
    bool running() const { return process_.state() != QProcess::NotRunning; }

private:
    void pass_output(bool to_the_end);
    void end(const privileged_result& result);

    QProcess process_;
    output_handler output_;
    done_handler done_;
};

}  // namespace vnt::ui

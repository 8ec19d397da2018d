/*
 * Drives one bounded download from a QNetworkReply into a file. start resets the per-download
 * state, checks the address, truncates the file and sends the GET. After that the reply's signals
 * take over: take_data counts and writes each chunk, stop records the first problem and aborts,
 * and finish drains what is left, decides the outcome, removes the file on failure and calls the
 * handler. reply_ is a QPointer and is cleared before the handler runs, so the handler may call
 * start again.
 */
#include "ui/update_dialogs/limited_download.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "app/models/update_search.h"

namespace vnt::ui {
namespace {

// The false second argument goes to update_site_problem unchanged. An address counts as fetchable
// only when that check returns no text.
bool may_fetch(const QUrl& address)
{
    return address.isValid() && update_site_problem(address.toString().toStdString(), false).empty();
}

QString size_text(qint64 bytes)
{
    // 1 << 20 is 1048576. 268435456 bytes shows "256 MiB", and the shift drops any fraction, so
    // 1.5 MiB shows "1 MiB".
    return bytes >= (1 << 20) ? QStringLiteral("%1 MiB").arg(bytes >> 20) : QStringLiteral("%1 bytes").arg(bytes);
}

}  // namespace

limited_download::limited_download(QNetworkAccessManager& network, QObject* parent) : QObject(parent), network_(network)
{
}

limited_download::~limited_download()
{
    // Disconnecting first keeps the finished signal caused by abort from reaching finish on an
    // object that is being destroyed.
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
    // finish closes the file, so a file that is still open here belongs to a download that never
    // ended, and it is removed.
    if (file_.isOpen()) {
        file_.remove();
    }
}

void limited_download::start(const QUrl& address, const QString& file, const download_limits& limits, done_handler done)
{
    limits_ = limits;
    received_ = 0;
    problem_.clear();
    done_ = std::move(done);
    file_.setFileName(file);
    // Removing any file already at that name keeps a refused download from leaving an earlier file
    // behind.
    if (!may_fetch(address)) {
        QFile::remove(file);
        done_(QStringLiteral("not an https address: ") + address.toString());
        return;
    }
    // Truncate drops whatever an earlier attempt left in the file.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        done_(QStringLiteral("cannot write %1: %2").arg(file, file_.errorString()));
        return;
    }
    QNetworkRequest request(address);
    // Qt aborts the reply once no data has moved for this long and reports OperationCanceledError,
    // which finish turns into "nothing arrived".
    request.setTransferTimeout(static_cast<int>(limits.stall_timeout.count()));
    // With this policy Qt follows a redirect only after redirectAllowed is emitted. The handler
    // below emits it only for fetchable targets.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    reply_ = network_.get(request);
    connect(reply_, &QNetworkReply::redirected, this, [this](const QUrl& target) {
        if (may_fetch(target)) {
            emit reply_->redirectAllowed();
        } else {
            stop(QStringLiteral("redirected to an address that is not https: ") + target.toString());
        }
    });
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        // Refuses early from the announced length, before any body arrives. Without a
        // Content-Length header, only the byte count in take_data enforces the limit.
        if (length.isValid() && length.toLongLong() > limits_.max_bytes) {
            stop(QStringLiteral("larger than %1").arg(size_text(limits_.max_bytes)));
        }
    });
    connect(reply_, &QNetworkReply::readyRead, this, &limited_download::take_data);
    connect(reply_, &QNetworkReply::finished, this, &limited_download::finish);
}

void limited_download::take_data()
{
    const QByteArray bytes = reply_->readAll();
    received_ += bytes.size();
    // The chunk that crosses the limit is not written. For example, with a limit of 100 and 80
    // bytes already received, a 30-byte chunk makes 110 and stops the download.
    if (received_ > limits_.max_bytes) {
        stop(QStringLiteral("larger than %1").arg(size_text(limits_.max_bytes)));
    } else if (file_.write(bytes) != bytes.size()) {
        stop(QStringLiteral("cannot write %1: %2").arg(file_.fileName(), file_.errorString()));
    }
}

void limited_download::stop(const QString& problem)
{
    // Only the first reason is kept, since abort leads to finished and later calls must not
    // replace it.
    if (problem_.isEmpty()) {
        problem_ = problem;
    }
    reply_->abort();
}

void limited_download::finish()
{
    if (problem_.isEmpty() && reply_->error() == QNetworkReply::NoError) {
        // Reads any bytes still unread when the reply ends. This is skipped after a problem, so
        // nothing crosses the limit late.
        take_data();
    }
    // reply_ is cleared before the handler runs so that a new start can set it. deleteLater keeps
    // the reply alive for the error and header reads below.
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->deleteLater();
    QString problem = problem_;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // stop always records a reason before it aborts, so a cancellation without one can only come
    // from the transfer timeout. With 300 ms this reads "nothing arrived for 0.3 s".
    if (problem.isEmpty() && reply->error() == QNetworkReply::OperationCanceledError) {
        problem = QStringLiteral("nothing arrived for %1 s")
                      .arg(std::chrono::duration<double>(limits_.stall_timeout).count());
    } else if (problem.isEmpty() && reply->error() != QNetworkReply::NoError) {
        problem = reply->errorString();
    } else if (problem.isEmpty() && length.isValid() && length.toLongLong() != received_) {
        problem = QStringLiteral("cut short: %1 of %2 bytes").arg(received_).arg(length.toLongLong());
    }
    if (problem.isEmpty() && !file_.flush()) {
        problem = QStringLiteral("cannot write %1: %2").arg(file_.fileName(), file_.errorString());
    }
    file_.close();
    if (!problem.isEmpty()) {
        file_.remove();
    }
    // The handler may start the next download on this object.
    const done_handler done = std::move(done_);
    done(problem);
}

}  // namespace vnt::ui

// One download of the software update into a file, within limits: at most
// `max_bytes`, and ended when nothing arrives for `stall_timeout`. Only https
// addresses are fetched (plain http only on this machine's loopback), and a
// redirection only to such an address. A download that fails in any way
// leaves no file behind.
#pragma once

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace vnt::ui {

struct download_limits {
    qint64 max_bytes = 0;
    std::chrono::milliseconds stall_timeout{30000};
};

class limited_download final : public QObject {
    Q_OBJECT

public:
    // Called once with why the download failed, or an empty text when the
    // whole file arrived.
    using done_handler = std::function<void(const QString& problem)>;

    limited_download(QNetworkAccessManager& network, QObject* parent = nullptr);
    ~limited_download() override;

    // One download at a time.
    void start(const QUrl& address, const QString& file, const download_limits& limits, done_handler done);

private:
    void take_data();
    void stop(const QString& problem);
    void finish();

    QNetworkAccessManager& network_;
    QPointer<QNetworkReply> reply_;
    QFile file_;
    download_limits limits_;
    qint64 received_ = 0;
    QString problem_;
    done_handler done_;
};

}  // namespace vnt::ui

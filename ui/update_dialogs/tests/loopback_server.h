// A web server on this machine's loopback for the software update's tests:
// answers each path with a canned response and records what was asked.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <optional>

namespace vnt::ui::testing {

// A response defaults to status 200 with an empty body, so {body} in the tests gives a plain
// successful page.
struct canned_response {
    canned_response(QByteArray text = {}, int code = 200) : body(std::move(text)), status(code) {}

    QByteArray body;
    int status;
    std::optional<qint64> claimed_length;  // a Content-Length other than the body's
    bool stall = false;                    // sends the start of the body, then nothing
    QByteArray location;                   // set: a redirection there
};

class loopback_server final : public QObject {
public:
    // Keys are compared with the path exactly as it appears in the request line.
    QMap<QString, canned_response> responses;  // by path; other paths get 404
    // Each answered path is recorded in order, so tests can check the sequence and the last
    // request.
    QStringList requested;

    loopback_server()
    {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(*socket); });
                // Each socket deletes itself when the client disconnects.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString site() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

private:
    void answer(QTcpSocket& socket)
    {
        // A request can arrive in pieces. The bytes collect per socket until the blank line that
        // ends the headers, and any request body is ignored.
        QByteArray& request = pending_[&socket];
        request += socket.readAll();
        if (!request.contains("\r\n\r\n")) {
            return;
        }
        // The path is the second space-separated word, so "GET /a/ HTTP/1.1" gives "/a/".
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        pending_.remove(&socket);
        requested.push_back(path);
        const canned_response response = responses.value(path, {"not here", 404});
        // A claimed length larger than the body makes the client see a transfer that ends early,
        // and one over a limit lets it refuse from the header alone.
        const qint64 length = response.claimed_length.value_or(response.body.size());
        // A location takes precedence over the status. Any status other than 200 is sent with the
        // reason "Not Found".
        const QByteArray status = !response.location.isEmpty() ? "302 Found"
                                  : response.status == 200     ? "200 OK"
                                                               : QByteArray::number(response.status) + " Not Found";
        socket.write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(length) +
                     (response.location.isEmpty() ? QByteArray() : "\r\nLocation: " + response.location) +
                     "\r\nConnection: close\r\n\r\n");
        // A stalled response sends half the body and keeps the connection open, so only the
        // client's stall timeout can end it.
        socket.write(response.stall ? response.body.left(response.body.size() / 2) : response.body);
        if (!response.stall) {
            socket.disconnectFromHost();
        }
    }

    QTcpServer server_;
    QMap<QTcpSocket*, QByteArray> pending_;
};

}  // namespace vnt::ui::testing

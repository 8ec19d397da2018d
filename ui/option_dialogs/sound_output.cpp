#include "ui/option_dialogs/sound_output.h"

#include <QMetaObject>
#include <QObject>
#include <QSoundEffect>
#include <QUrl>

#include "core/sound.h"

namespace vnt::ui {

void install_sound_output(QObject& owner)
{
    // One effect: a new sound cuts off the one still playing. The player is
    // removed before the effect (a child of `owner`) goes, and a sound queued
    // for a deleted effect is dropped with it.
    auto* effect = new QSoundEffect(&owner);
    QObject::connect(&owner, &QObject::destroyed, [] { set_sound_player(nullptr); });
    set_sound_player([effect](const std::filesystem::path& file) {
        const QUrl source = QUrl::fromLocalFile(QString::fromStdString(file.string()));
        QMetaObject::invokeMethod(
            effect,
            [effect, source] {
                effect->stop();
                effect->setSource(source);
                effect->play();
            },
            Qt::QueuedConnection);
    });
}

}  // namespace vnt::ui

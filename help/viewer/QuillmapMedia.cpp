#include "help/viewer/QuillmapMedia.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoSink>
#include <QVideoWidget>

std::function<void(QuillmapMedia&)> QuillmapMedia::ShowHook;

QuillmapMedia::QuillmapMedia(QWidget* parent) : fw::Window(parent, Qt::Sheet | Qt::WindowCloseButtonHint) {
    setWindowModality(Qt::WindowModal);
    resize(344, 290);
    setMinimumSize(220, 64);
    setMaximumSize(32000, 32000);
    m_avPlayer = new QWidget(this);
    AdoptControl(m_avPlayer, {.name = QStringLiteral("AVPlayer"), .left = 12, .top = 14, .width = 320, .height = 240});
    AddControl({.name = QStringLiteral("CloseBtn"),
                .kind = QStringLiteral("BevelButton"),
                .left = 0,
                .top = 268,
                .width = 344,
                .height = 22,
                .caption = QStringLiteral("Close"),
                .fontName = QStringLiteral("System"),
                .fontSize = 12,
                .anchors = {true, false, true, true}});
    BindHandlers();
}

void QuillmapMedia::CloseBtn_Action() {
    if (m_player)
        m_player->stop();
    close();
}

void QuillmapMedia::fitToVideo(const QSize& natural) {
    if (!natural.isValid() || natural.isEmpty())
        return;
    m_avPlayer->resize(natural);
    resize(natural.width() + 24, natural.height() + 65);
}

void QuillmapMedia::PlayModal() {
    if (ShowHook) {
        ShowHook(*this);
        return;
    }
    m_player = new QMediaPlayer(this);
    m_audio = new QAudioOutput(this);
    m_player->setAudioOutput(m_audio);
    if (m_video) {
        m_videoWidget = new QVideoWidget(m_avPlayer);
        auto* box = new QVBoxLayout(m_avPlayer);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(m_videoWidget);
        m_player->setVideoOutput(m_videoWidget);
        // The natural size is known only once the first frame arrives.
        connect(m_videoWidget->videoSink(), &QVideoSink::videoSizeChanged, this,
                [this] { fitToVideo(m_videoWidget->videoSink()->videoSize()); });
    }
    m_player->setSource(QUrl::fromLocalFile(m_file));
    m_player->play();
    ShowModal();
}

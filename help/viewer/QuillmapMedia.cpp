/*
 * Plays one movie or sound in a window-modal sheet. OpenMovie comes first: it blocks in a local
 * event loop until the player has loaded the file, failed or run out of time, and leaves the
 * picture size that PlacePlayer and ControllerWidth work from. PlayModal then starts playback and
 * shows the window. Slider and player are linked both ways, and the Play button's caption follows
 * the player's state.
 */
#include "help/viewer/QuillmapMedia.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>

std::function<void(QuillmapMedia&)> QuillmapMedia::ShowHook;
int QuillmapMedia::OpenTimeoutMs = 5000;

namespace {

constexpr int kPlayWidth = 64;

// Qt's GStreamer back end needs plug-ins that Debian installs apart; the FFmpeg one comes with
// Qt Multimedia itself. Must be chosen before the first player exists.
void chooseMediaBackend() {
    // A static local is initialised once, so later windows skip the lambda. A back end already
    // named in the environment is kept.
    static const bool chosen = [] {
        if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        return true;
    }();
    Q_UNUSED(chosen)
}

// The file's own metadata is asked first, then the active video track; activeVideoTrack is -1 when
// there is none, hence the range check. A size of 0 x 0 counts as valid but empty, so it too ends
// as 320 x 240.
QSize pictureSize(const QMediaPlayer& player) {
    QSize size = player.metaData().value(QMediaMetaData::Resolution).toSize();
    const QList<QMediaMetaData> tracks = player.videoTracks();
    const int active = player.activeVideoTrack();
    if (!size.isValid() && active >= 0 && active < tracks.size())
        size = tracks[active].value(QMediaMetaData::Resolution).toSize();
    // A film whose size the player does not tell gets the design's picture.
    return size.isValid() && !size.isEmpty() ? size : QSize(320, 240);
}

} // namespace

QuillmapMedia::QuillmapMedia(QWidget* parent) : fw::Window(parent, Qt::Sheet | Qt::WindowCloseButtonHint) {
    // Runs before the video widget below, which is already part of Qt Multimedia.
    chooseMediaBackend();
    setWindowModality(Qt::WindowModal);
    resize(344, 290);
    setMinimumSize(220, 64);
    setMaximumSize(32000, 32000);
    m_avPlayer = new QWidget(this);
    AdoptControl(m_avPlayer, {.name = QStringLiteral("AVPlayer"), .left = 12, .top = 14, .width = 320, .height = 240});
    m_videoWidget = new QVideoWidget(m_avPlayer);
    m_videoWidget->hide();
    m_playBtn = new QPushButton(QStringLiteral("Play"), m_avPlayer);
    m_playBtn->setObjectName(QStringLiteral("PlayBtn"));
    m_positionSlider = new QSlider(Qt::Horizontal, m_avPlayer);
    m_positionSlider->setObjectName(QStringLiteral("PositionSlider"));
    m_positionSlider->setEnabled(false);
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
    // The Play button is created directly instead of through AddControl, and its click is
    // connected by hand.
    connect(m_playBtn, &QPushButton::clicked, this, &QuillmapMedia::PlayBtn_Action);
}

bool QuillmapMedia::OpenMovie(const QString& file) {
    m_file = file;
    m_player = new QMediaPlayer(this);
    // Qt's FFmpeg back end crashes rendering sound to a machine without an output device; without
    // one the player runs silent instead.
    if (!QMediaDevices::defaultAudioOutput().isNull()) {
        m_audio = new QAudioOutput(this);
        m_player->setAudioOutput(m_audio);
    }
    m_player->setVideoOutput(m_videoWidget);

    // The signals are connected before setSource so that no status change is missed. The loop is
    // also the context object of the lambda, so that connection ends with it.
    QEventLoop wait;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &wait, &QEventLoop::quit);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, &wait, [&](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::InvalidMedia)
            wait.quit();
    });
    connect(m_player, &QMediaPlayer::errorOccurred, &wait, &QEventLoop::quit);
    m_player->setSource(QUrl::fromLocalFile(file));
    // Loading may already have ended inside setSource. A quit sent before exec has no effect, so
    // entering the loop then would wait out the whole timeout.
    if (m_player->mediaStatus() == QMediaPlayer::LoadingMedia) {
        timeout.start(OpenTimeoutMs);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // After a timeout the status is still LoadingMedia, which counts as failure.
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    if (m_player->error() != QMediaPlayer::NoError || status == QMediaPlayer::InvalidMedia ||
        status == QMediaPlayer::NoMedia || status == QMediaPlayer::LoadingMedia)
        return false;
    m_natural = m_player->hasVideo() ? pictureSize(*m_player) : QSize(0, 0);
    const qint64 length = m_player->duration();
    // The slider counts milliseconds in an int, so longer lengths are capped at its maximum.
    m_positionSlider->setRange(0, int(std::min<qint64>(length, std::numeric_limits<int>::max())));
    m_positionSlider->setEnabled(length > 0 && m_player->isSeekable());
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
        m_positionSlider->setMaximum(int(std::min<qint64>(ms, std::numeric_limits<int>::max())));
    });
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 ms) {
        // While the user holds the handle, playback must not pull it away.
        if (!m_positionSlider->isSliderDown())
            m_positionSlider->setValue(int(ms));
    });
    // sliderMoved comes from dragging and not from setValue, so the position updates above do not
    // seek the player.
    connect(m_positionSlider, &QSlider::sliderMoved, m_player, [this](int ms) { m_player->setPosition(ms); });
    // Covers keys and clicks beside the handle. At this signal sliderPosition is already new while
    // value is still old; drags are left to sliderMoved.
    connect(m_positionSlider, &QSlider::actionTriggered, this, [this] {
        if (!m_positionSlider->isSliderDown())
            m_player->setPosition(m_positionSlider->sliderPosition());
    });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState s) { showPlaying(s == QMediaPlayer::PlayingState); });
    return true;
}

int QuillmapMedia::ControllerWidth() const {
    return std::max(m_natural.width(), 320);
}

// A 640 x 360 film gets the button at y 360, the slider at x 70 with width 570, and a 640 x 384
// panel. A sound has no picture: the panel is 320 x 24.
void QuillmapMedia::PlacePlayer(int top) {
    const int width = ControllerWidth();
    const int picture = m_natural.height();
    m_videoWidget->setGeometry(0, 0, m_natural.width(), picture);
    m_videoWidget->setVisible(picture > 0);
    m_playBtn->setGeometry(0, picture, kPlayWidth, kControllerHeight);
    m_positionSlider->setGeometry(kPlayWidth + 6, picture, width - kPlayWidth - 6, kControllerHeight);
    PlaceControl(m_avPlayer, QRect(12, top, width, picture + kControllerHeight));
}

// Asking for 100 x 50 gives the minimum 220 x 64, with the Close button at y 42.
void QuillmapMedia::SetWindowSize(int width, int height) {
    resize(std::max(width, minimumWidth()), std::max(height, minimumHeight()));
    // Placed now: the anchors follow a resize only once the window has been shown.
    PlaceControl(Control(QStringLiteral("CloseBtn")), QRect(0, this->height() - 22, this->width(), 22));
}

void QuillmapMedia::showPlaying(bool playing) {
    m_playBtn->setText(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
}

void QuillmapMedia::PlayBtn_Action() {
    if (!m_player)
        return;
    if (m_player->playbackState() == QMediaPlayer::PlayingState)
        m_player->pause();
    else
        m_player->play();
}

void QuillmapMedia::CloseBtn_Action() {
    // Closing a widget hides it without necessarily destroying it, so playback is stopped first.
    if (m_player)
        m_player->stop();
    close();
}

void QuillmapMedia::PlayModal() {
    // The user cannot resize it: the Close button is the way out.
    setFixedSize(size());
    if (m_player) {
        m_player->play();
        showPlaying(true);
    }
    // The hook replaces only ShowModal; a player that exists has already been told to play.
    if (ShowHook) {
        ShowHook(*this);
        return;
    }
    ShowModal();
}

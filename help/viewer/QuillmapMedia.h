#pragma once
#include "framework/Window.h"

#include <functional>

class QMediaPlayer;
class QAudioOutput;
class QVideoWidget;

// The small modal window a movie or sound of the guide plays in. The player is made only when
// playback starts, so nothing touches the media devices before that.
class QuillmapMedia : public fw::Window {
    Q_OBJECT
public:
    explicit QuillmapMedia(QWidget* parent = nullptr);

    QWidget* AVPlayer() const { return m_avPlayer; }
    void SetMovie(const QString& file, bool video) {
        m_file = file;
        m_video = video;
    }
    QString Movie() const { return m_file; }
    // The width of the player's controller bar.
    int ControllerWidth() const { return 320; }
    // Starts playback and waits until the window is closed.
    void PlayModal();

    // Tests see the window here instead of its playing and waiting.
    static std::function<void(QuillmapMedia&)> ShowHook;

public slots:
    void CloseBtn_Action();

private:
    void fitToVideo(const QSize& natural);
    QWidget* m_avPlayer = nullptr;
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_audio = nullptr;
    QVideoWidget* m_videoWidget = nullptr;
    QString m_file;
    bool m_video = true;
};

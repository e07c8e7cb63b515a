#pragma once
#include <QImage>
#include <QObject>
#include <QTimer>
#include <functional>

class TBaixaUrl;
class TCFTV;

// Cycles through the active CCTV cameras: every 1000 ÷ FrameRate ms the
// current camera's snapshot is fetched (never more than one at a time) and
// shrunk to Largura; every camera's time the next active camera takes over.
// Used by the monitoring window and the terminal's camera panel.
class TCicloCameras : public QObject {
    Q_OBJECT
public:
    explicit TCicloCameras(TCFTV& Cftv, QObject* parent = nullptr);
    ~TCicloCameras() override;

    QTimer tmVideo;
    QTimer tmChaveamento;
    int FrameRate = 3;
    int Largura = 320;
    // Snapshots are fetched only while this answers true (the window is shown).
    std::function<bool()> Visivel;
    // The cycle moves the CCTV settings' own current camera (the camera an
    // access event's photo takes) instead of one of its own: the terminal's
    // panel. Set before Inicia.
    bool MoveCameraAtual = false;

    // False, and nothing starts, while the automatic display is off.
    bool Inicia();
    void Para();
    bool Ativo() const { return tmVideo.isActive(); }
    int CameraAtual() const;
    TBaixaUrl& Baixador() { return *baixa_; }

    // Camera Camera (or the next active one after it) takes over at once and
    // keeps its time on screen.
    void Seleciona(int Camera);
    // Camera Camera takes over as it is (active or not) and keeps its time on
    // screen: the camera of the extension in a call.
    void Segue(int Camera);

    // Timer steps (public so that they can be driven).
    void tmVideoTimer();
    void tmChaveamentoTimer();

signals:
    // Another camera took over (its lamps follow).
    void CameraTrocada(int Camera);
    void Imagem(const QImage& Imagem, int Camera);
    // The first failure after a success (or the start) only: an unreachable
    // camera is reported once, not at every tick.
    void Falha(const QString& Mensagem);

private:
    void recebeu(const QByteArray& Jpeg);
    void falhou(const QString& Mensagem);
    int& atual();

    TCFTV& cftv_;
    TBaixaUrl* baixa_;
    int cameraAtual_ = 0;
    int cameraBaixando_ = 0;
    bool falhaMostrada_ = false;
    bool decodificando_ = false;
};

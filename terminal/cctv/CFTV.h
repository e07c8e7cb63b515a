#pragma once
#include "terminal/cctv/Equipamento.h"

#include <QList>
#include <QObject>
#include <memory>
#include <vector>

// The CCTV devices and the automatic display settings. Cameras are also
// reached by a flat index: the cameras of every device in list order, each
// device giving its first CamerasAtivas.
class TCFTV {
public:
    bool Ativado = false;    // "Ativar Visualização Automática"
    bool Mensagens = false;
    QString CaminhoImagens;
    int CameraAtual = 0;     // flat index
    int FrameRate = 3;       // pictures per second
    int TempoChaveamento = 7;  // seconds per camera

    int Count() const { return int(equipamentos_.size()); }
    // The device at Indice; past the end, devices with the defaults are appended up to it.
    TEquipamento* PegaEquipamento(int Indice);
    const TEquipamento* Equipamento(int Indice) const;
    TEquipamento* AdicionaEquipamento();
    void RemoveEquipamento(int Indice);

    // The camera of a flat index, nullptr past the last.
    TCamera* PegaCamera(int Indice);
    // The device holding a flat camera index, nullptr past the last.
    TEquipamento* EquipamentoDaCamera(int Indice);
    int TotalCameras() const;
    // The flat indices of the cameras ticked "Ativar", the ones the cycle visits.
    QList<int> CamerasAtivadas() const;
    // Model name of the device holding the camera; empty past the last.
    QString ModeloCamera(int Indice) const;
    // Rebuilds every device's first-camera snapshot address and the addresses
    // of its used cameras of kind Tipo (0 stream, 1 snapshot); camera 0 is current.
    void MontaUrls(int Tipo);

    // At most this many devices are active at once.
    static constexpr int MaxAtivos = 4;
    // The device window's ticks, one per device: with fewer than five ticked
    // every device takes its tick (true); otherwise nothing changes (false)
    // and the window puts its ticks back.
    bool AplicaMarcas(const QList<bool>& Marcas);
    // "Adicionar": a new active device named "Equipamento" + its position from 1.
    TEquipamento* NovoEquipamento();

    // The next camera after Atual (wrapping) whose Ativar is set; 0 when none is.
    int ProximaCameraAtiva(int Atual);
    // Milliseconds a camera stays on screen: its Tempo, or TempoChaveamento.
    int PeriodoChaveamento(int Indice);
    // Milliseconds between snapshots for a picture rate (at least 1 a second).
    static int PeriodoSnapshot(int FrameRate);

private:
    std::vector<std::unique_ptr<TEquipamento>> equipamentos_;
};

// Open windows that show cameras hear here that the CCTV settings changed
// (a settings window saved or closed), so they need not be reopened.
class TAvisoCFTV : public QObject {
    Q_OBJECT
public:
    static TAvisoCFTV& Instancia();
    void Avisa() { emit Alterado(); }
    void AvisaCameraSeguida(int Camera) { emit CameraSeguida(Camera); }
signals:
    void Alterado();
    // The camera of the extension in a call became the current camera: a
    // window that cycles the cameras shows it now, for its own time.
    void CameraSeguida(int Camera);
};

// The one instance, created at start-up (CriaCFTV); nullptr before.
extern TCFTV* CFTV;

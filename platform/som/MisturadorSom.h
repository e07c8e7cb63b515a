#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The sound cards' mixers as the volume window sees them: devices, each with
// destinations (playback, recording), each with its own master line and its
// connections; every line with a stereo level 0-65535 and a mute control.
class TMisturadorSom : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    struct Nivel {
        int Esquerdo = 0;
        int Direito = 0;
        bool Mudo = false;
        bool SemVolume = true;   // the line has no volume control
        bool SemMudo = true;     // ... no mute control
    };

    virtual int Dispositivos() const = 0;
    virtual QString NomeDispositivo(int Dispositivo) const = 0;
    // Selects a device by number; false when there is none of that number.
    virtual bool Seleciona(int Dispositivo) = 0;
    virtual int Selecionado() const = 0;

    // Of the selected device.
    virtual int Destinos() const = 0;
    virtual QString NomeDestino(int Destino) const = 0;
    virtual QStringList Conexoes(int Destino) const = 0;
    // Conexao -1: the destination's own master line. A line that does not
    // exist reads as without volume and mute.
    virtual Nivel LeNivel(int Destino, int Conexao) const = 0;
    // Does nothing on a line that does not exist.
    virtual void DefineNivel(int Destino, int Conexao, int Esquerdo, int Direito, bool Mudo) = 0;
    // The diagnostic listing of every device.
    virtual QStringList Listagem() const = 0;

signals:
    // A control changed, here or by another program.
    void Mudou();
};

// On ALSA's simple mixer: device 0 is the system's "default" device, then
// each card ("hw:N"). Destination 0 "Playback Control" holds the elements
// with a playback volume or switch, destination 1 "Record Control" those with
// a capture volume or switch; a destination's master line is its "Master"
// (playback) or "Capture" element, else its first. On a recording line the
// mute control is the capture switch: "muted" there means the input records
// (it stands for the input's select control).
class TMisturadorAlsa : public TMisturadorSom {
    Q_OBJECT
public:
    explicit TMisturadorAlsa(QObject* parent = nullptr);
    ~TMisturadorAlsa() override;

    int Dispositivos() const override;
    QString NomeDispositivo(int Dispositivo) const override;
    bool Seleciona(int Dispositivo) override;
    int Selecionado() const override { return selecionado_; }
    int Destinos() const override;
    QString NomeDestino(int Destino) const override;
    QStringList Conexoes(int Destino) const override;
    Nivel LeNivel(int Destino, int Conexao) const override;
    void DefineNivel(int Destino, int Conexao, int Esquerdo, int Direito, bool Mudo) override;
    QStringList Listagem() const override;

private:
    struct Elemento;
    struct Aberto;
    struct Dispositivo {
        QString Nome;
        QString Alsa;   // "default", "hw:0"...
    };
    void fecha();

    std::vector<Dispositivo> dispositivos_;
    int selecionado_ = -1;
    std::unique_ptr<Aberto> aberto_;
};

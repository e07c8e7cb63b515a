#pragma once
#include "programming/extcommands/MelodiaRTTTL.h"

#include <QDialog>
#include <QWidget>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TEnvioMelodia;
class TSintetizadorNotas;
class TTocadorMelodia;

// The on-screen keyboard of the melody preview: the pressed key is marked.
class TTecladoMelodia : public QWidget {
    Q_OBJECT
public:
    static constexpr int Primeira = 48, Ultima = 107;   // C3 .. B7
    explicit TTecladoMelodia(QWidget* Pai = nullptr);
    void Pressiona(int Tecla);
    int Tecla() const { return tecla_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int tecla_ = -1;
};

// "Melodias Personalizadas (Formato RTTTL)": a ring tone in RTTTL text turned
// into the PBX's melody, heard on the keyboard and sent to the PBX.
class TfrmConversorRTTTL : public QDialog {
    Q_OBJECT
public:
    struct Servicos {
        std::function<quint8()> EstadoLink;
        // The open-file dialog: the chosen file or empty.
        std::function<QString(const QString& PastaInicial)> EscolheArquivo;
        // One frame to the PBX (the link's queue by default).
        TEnvioMelodia* Envio = nullptr;
        QString Pasta;   // where the ".rtl" files are looked for
    };

    explicit TfrmConversorRTTTL(Servicos S, QWidget* parent = nullptr);
    ~TfrmConversorRTTTL() override;

    QPlainTextEdit* memRTTTL;
    QPlainTextEdit* memC;
    QPlainTextEdit* memB;
    QLabel* lbNome;
    QLabel* lbDuracao;
    QLabel* lbOitava;
    QLabel* lbVelocidade;
    QLabel* lbNotas;
    TTecladoMelodia* Teclado;
    QPushButton* btnAbrir;
    QPushButton* btnConverter;
    QPushButton* btnPlay;
    QPushButton* btnStop;
    QPushButton* btnEnviar;
    QPushButton* btnLimpar;
    QPushButton* btnFechar;
    QPushButton* btnAjuda;

    const TMelodiaRTTTL& Melodia() const { return melodia_; }
    TTocadorMelodia& Tocador() { return *tocador_; }

    void Abrir();
    void Converter();
    void Enviar();
    void Limpar();

private:
    Servicos s_;
    TMelodiaRTTTL melodia_;
    TTocadorMelodia* tocador_;
    TSintetizadorNotas* sintetizador_;
    TEnvioMelodia* envioProprio_ = nullptr;
};

// The main window's command: right 0 to open, right 0 with action 1 to send.
void MostraConversorRTTTL(QWidget* Pai = nullptr);

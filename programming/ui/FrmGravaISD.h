#pragma once
#include "programming/extcommands/GravacaoISD.h"

#include <QDialog>
#include <memory>

class QAudioOutput;
class QLabel;
class QListWidget;
class QMediaPlayer;
class QProgressBar;
class QPushButton;
class QTimer;

// "Gravação de ISD": records the 54 spoken prompts of the PBX's voice chip
// while the computer plays each prompt into the PBX.
class TfrmGravaISD : public QDialog {
    Q_OBJECT
public:
    // Servicos: the player and the link; empty members take Qt Multimedia's
    // player and the PBX link.
    TfrmGravaISD(TGravacaoISD::Servicos S, QString Pasta, QWidget* parent = nullptr);
    ~TfrmGravaISD() override;

    QListWidget* lstArquivos;
    QProgressBar* pgbGravacao;
    QLabel* lbStatus;
    QPushButton* btnGravar;
    QPushButton* btnParar;
    QPushButton* btnFechar;
    QTimer* tmGravar;

    void Gravar();
    void Parar();

private:
    void botoes(bool Gravando);
    void criaPlayer();
    QString pasta_;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* audio_ = nullptr;
    std::unique_ptr<TGravacaoISD> gravacao_;
};

// Opened from the PBX information window; one window, not modal.
void MostraGravacaoISD(QWidget* Pai);

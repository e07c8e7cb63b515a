#pragma once
#include "records/events/ui/JanelaEventos.h"

#include <QPixmap>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Controle de Acessos": the access events with their photos and the person
// found for each. It lists access kinds only, leaving the shared filter's kind
// choices as the events window set them.
class TfrmAcessos : public TJanelaEventos {
    Q_OBJECT
public:
    explicit TfrmAcessos(QWidget* parent = nullptr);

    QCheckBox *ckbCodigo, *ckbAutorizado;
    QLineEdit *eCodigo, *eAutorizado;
    QLineEdit *edbRamal, *edbAutorizador, *edbNumero, *edbData, *edbHora, *eNome;
    QPushButton *btnExibir, *btnSalvarFoto, *btnDetalhes;
    QLabel* imgFoto;

    void AtualizaEventos() override;
    // The current row into the detail panel.
    void MostraLinha();
    // The photo of the current row, empty when it has none.
    QPixmap Foto;

protected:
    void showEvent(QShowEvent* e) override;
    void salva() override;
};

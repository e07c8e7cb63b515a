#pragma once
#include "records/events/ui/JanelaEventos.h"

class QCheckBox;

// "Controle de Eventos": the stored events under the shared filter.
class TfrmEventos : public TJanelaEventos {
    Q_OBJECT
public:
    explicit TfrmEventos(QWidget* parent = nullptr);

    QCheckBox *ckbPonto, *ckbRonda, *ckbAcesso, *ckbConsumo, *ckbAlerta, *ckbAlarme, *ckbPortas;

protected:
    void showEvent(QShowEvent* e) override;
};

#pragma once
#include <QWidget>

class QCheckBox;
class QSpinBox;
struct TRConfChamadas;

// The options window's "Chamadas" page: which calls the call log keeps and
// for how long.
class TPaginaChamadas : public QWidget {
    Q_OBJECT
public:
    explicit TPaginaChamadas(QWidget* parent = nullptr);

    QCheckBox *ckbNaoAtendidas, *ckbEfetuadas, *ckbRecebidas, *ckbInternas, *ckbConsultas, *ckbManter, *ckbTarifar,
        *ckbSemNumero;
    QSpinBox *speDias, *speNumChamadas, *speDuracaoMin;

    void Carrega(const TRConfChamadas& Conf);
    void Salva(TRConfChamadas& Conf) const;
};

// The page in the options window; once stored, the calls beyond the new
// limits are deleted.
void RegistraPaginaChamadas();

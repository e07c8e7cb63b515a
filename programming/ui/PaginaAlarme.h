/*
 * Declares the alarm page, whose constructor ties these controls to C.Edicao.Alarme and whose
 * Mostra refills them and the actuation grid.
 */
#pragma once
#include "programming/ui/PaginaProgramacao.h"

// "Alarme/Aciona.": the PBX's alarm input and its timed actuations.
class TPaginaAlarme : public TPaginaProgramacao {
    Q_OBJECT
public:
    TPaginaAlarme(TContextoComandos& C, bool& Preenchimento, QWidget* parent = nullptr);
    void Mostra() override;

    QCheckBox* ckbAlarmeAtivar;
    QCheckBox* ckbAlarmeSilencioso;
    QCheckBox* ckbAlarmeGeral;
    QCheckBox* ckbAlarmeExterno;
    QCheckBox* ckbAlarmeAtandedor;
    QCheckBox* ckbAlarmeAltaVoz;
    QCheckBox* ckbAlarmeSensorNivelAlto;
    QLineEdit* eAlarmeSenha;
    QLineEdit* eAlarmeNumero;
    QLineEdit* eAlarmeTempoRetardo;
    QLineEdit* eAlarmeTempoDisparo;
    QComboBox* cmbAlarmeSensibilidade;
    QTableWidget* stgAcionamentos;
};

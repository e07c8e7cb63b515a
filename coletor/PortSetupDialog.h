#pragma once
#include "PortSettings.h"

#include <QDialog>

class QComboBox;

// Port set-up: the serial ports the system knows, or any device path typed
// in (a pseudo-terminal, a symbolic link), and the line settings.
class PortSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit PortSetupDialog(const PortSettings& settings, QWidget* parent = nullptr);

    PortSettings settings() const;

private:
    QComboBox* cbPorta;
    QComboBox* cbVelocidade;
    QComboBox* cbBitsDados;
    QComboBox* cbParidade;
    QComboBox* cbBitsParada;
    QComboBox* cbControleFluxo;
};

#pragma once
#include "programming/ui/PaginaProgramacao.h"

#include <vector>

class QListWidget;

// "Transbordos": the overflow queues (general, per trunk, door phone and
// interface), the ring count and the warning beep.
class TPaginaTransbordos : public TPaginaProgramacao {
    Q_OBJECT
public:
    TPaginaTransbordos(TContextoComandos& C, bool& Preenchimento, QWidget* parent = nullptr);
    void Mostra() override;

    QComboBox* cmbFilaTransbordo;
    QListWidget* stgTcoTrans;
    QListWidget* stgRamaisTransbordo;
    QCheckBox* ckbTransbordoBip;
    QLineEdit* eNumToquesTrans;
    QPushButton* btnEditarTrans;

private:
    void listaFila(const std::vector<quint16>& Membros);
    int troncoSelecionado() const;
};

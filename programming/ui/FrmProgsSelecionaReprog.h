#pragma once
#include "programming/commands/ComandosRamais.h"
#include "programming/commands/Reprogramacao.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// "Seleciona Programações": the groups of settings to rebuild in the PBX,
// those that differ from the factory defaults already ticked.
class TfrmProgsSelecionaReprog : public QDialog {
    Q_OBJECT
public:
    TfrmProgsSelecionaReprog(TContextoComandos& C, QWidget* parent = nullptr);

    QListWidget* lwProgs;
    QPushButton* bbtnOK;
    QPushButton* bbtnCancelar;
    TSelecaoReprog Selecao;

    // Fills and pre-ticks the list.
    void MontaProgPabxSelecionadas();
    // Queues the ticked items, in order.
    void RefazProgPabxSelecionadas(const TComandosRamais& Ramais);

private:
    TContextoComandos& c_;
};

// The whole selection: right to program, the window, and on "&OK" the
// desktop list emptied, the ticked groups queued and the list shown.
// Mostra shows the list of changes (replaced by tests). A refusal raises.
void MostraSelecionaReprog(TContextoComandos& C, const TComandosRamais& Ramais,
                           const std::function<int(TfrmProgsSelecionaReprog&)>& Executa,
                           const std::function<void()>& MostraLista);

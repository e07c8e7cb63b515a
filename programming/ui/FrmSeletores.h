#pragma once
#include "programming/extcommands/Seletores.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// A check list of extensions or trunks; "&Todos" only in the range picker.
class TfrmSeletor : public QDialog {
    Q_OBJECT
public:
    TfrmSeletor(const QString& Titulo, const QList<Seletores::Item>& Itens, bool ComTodos, QWidget* parent = nullptr);

    // The items with the ticks the user left.
    QList<Seletores::Item> Itens() const;
    Seletores::Saida Como() const { return como_; }

    QListWidget* lwProgs;
    QPushButton* btnOK;
    QPushButton* btnTodos = nullptr;
    QPushButton* btnCancelar;

private:
    QList<Seletores::Item> itens_;
    Seletores::Saida como_ = Seletores::Saida::Cancelar;
};

// The SD-card buttons: ticks one voice-service flag of every extension or
// trunk at once; "&OK" stores the ticks and queues the commands.
void SelecionaRamaisPermissao(TContextoComandos& C, int Tipo, QWidget* Pai);
void SelecionaTroncosPermissao(TContextoComandos& C, int Tipo, QWidget* Pai);
// "Programar Ramais Iguais ao Ramal Atual": the extensions chosen (none when
// cancelled).
std::array<bool, Pabx::Ramais> SelecionaRamaisFaixaDe(const TRProgramacoes& Edicao, QWidget* Pai);

#pragma once
#include "programming/extcommands/Depurador.h"

#include <QDialog>
#include <functional>

class QPushButton;
class QSpinBox;
class QSqlTableModel;
class QTableView;
class QTimer;
class QTreeWidget;

// "Ferramenta de Depuração": variables of the PBX's memory, described in
// table DEPURAR (edited in the grid), read one per tick and shown split into
// their members. It only reads: nothing is ever written to the PBX.
class TfrmDepurar : public QDialog {
    Q_OBJECT
public:
    struct Servicos {
        std::function<bool()> SerialAberta;
        std::function<bool(quint16 Endereco, quint8 LerBytes, quint8 Offset)> Le;
    };
    explicit TfrmDepurar(Servicos S = {}, QWidget* parent = nullptr);

    QTableView* grdVariaveis;
    QTreeWidget* tvVariaveis;
    QSpinBox* spnTempo;
    QPushButton* bbtnAtualizar;
    QPushButton* bbtnVisualizar;
    QTimer* Timer1;

    void AtualizaLista();
    // Delete in the grid: the row goes from the table; the tree keeps it
    // until the list is reloaded.
    void ApagaVariavel(int Linha);
    void Timer1Timer();
    // The PBX's 0xAB answer.
    void RecebeVariavelDepuracao(const TBuffer& Buffer);
    const TListaVariaveis& Lista() const { return lista_; }

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void mostraArvore();
    Servicos s_;
    TListaVariaveis lista_;
    QSqlTableModel* tabela_ = nullptr;
};

// Opened from the PBX information window; one window, not modal.
void MostraDepurador(QWidget* Pai);

#pragma once
#include "programming/extcommands/NumeracaoLogica.h"

#include <QDialog>
#include <memory>
#include <vector>

class QPushButton;
class QTableWidget;
struct TContextoComandos;

// "Numeração Lógica": rack/board, fixed number, logical number and name of
// every extension. The logical numbers and names are typed straight into
// their cells (the first key typed in a cell replaces what it held); the
// other two columns are read-only.
class TfrmNumeracaoLogica : public QDialog {
    Q_OBJECT
public:
    static constexpr int ColunaLogico = 2, ColunaNome = 3, MaximoNome = 14;

    explicit TfrmNumeracaoLogica(TContextoComandos& C, QWidget* parent = nullptr);
    ~TfrmNumeracaoLogica() override;

    QTableWidget* stgNumeracao;
    QPushButton* btnOK;
    QPushButton* btnSalvarNomes;
    QPushButton* btnCancelar;

    // The table's rows as the grid holds them now (row 0 the titles).
    std::vector<TNumeracaoLogica::Linha> Linhas() const;

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    bool tecla(class QKeyEvent* e);
    TContextoComandos& C;
    std::unique_ptr<TNumeracaoLogica> tabela_;
    // Nothing typed yet in the current cell.
    bool substitui_ = true;
};

// The editor's "Editar" of the numbering: under the programming right,
// modally; true when the working copy changed.
bool MostraTelaNumLogica(TContextoComandos& C, QWidget* Pai);

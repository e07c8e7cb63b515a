#pragma once
#include "pbx/Programacoes.h"

#include <QDialog>
#include <array>

class QListWidget;
class QPushButton;
struct TContextoComandos;

// "Programações Especiais 99" / "98": one ticked line per item. The 99s can
// be switched; the 98s are only shown.
class TfrmProgsEspeciais : public QDialog {
    Q_OBJECT
public:
    enum Modo { Especiais99 = 0, Especiais98 = 1 };

    TfrmProgsEspeciais(const TRProgramacoes& Programacoes, Modo M, QWidget* parent = nullptr);

    QListWidget* lwProgs;
    QPushButton* btnOK;
    QPushButton* btnCancelar;

    // The 99 switches as ticked when OK was pressed.
    const std::array<quint8, Pabx::ProgsEspeciais>& Marcados99() const { return especiais99_; }

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void MontaLista(const TRProgramacoes& Programacoes);
    Modo modo_;
    std::array<quint8, Pabx::ProgsEspeciais> especiais99_{};
};

// "Configurar 99s" (mode 0) and "Visualizar 98s" (mode 1) of the editor's
// general page, over the working copy. The 99s changed are queued.
void MostraProgsEspeciais(TContextoComandos& C, TfrmProgsEspeciais::Modo M, QWidget* Pai);

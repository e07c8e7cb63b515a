#pragma once
#include "programming/ui/PaginaProgramacao.h"

class QListWidget;
class QToolButton;

// "Grupos": one extension group at a time; its members are edited in the
// group dialog.
class TPaginaGrupos : public TPaginaProgramacao {
    Q_OBJECT
public:
    TPaginaGrupos(TContextoComandos& C, bool& Preenchimento, QWidget* parent = nullptr);
    void Mostra() override;

    int GrupoAtual = 0;
    QLineEdit* eGrupoAtual;
    QToolButton* updGruposAnterior;
    QToolButton* updGruposProximo;
    QLineEdit* eDescricaoGrupo;
    QComboBox* cmbTipoGrupo;
    QListWidget* stgRamaisGrupo;
    QPushButton* btnEditarGrupo;

    void updGruposClick(bool Proximo);
    void Navega(bool Proximo) override { updGruposClick(Proximo); }

private:
    int numGrupos() const;
};

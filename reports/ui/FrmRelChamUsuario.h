#pragma once
#include "core/state/ConfUsuarios.h"
#include "reports/RelatoriosUsuarios.h"
#include <QDialog>
#include <functional>

class QCheckBox;
class QPushButton;

// "Parâmetro - Relatórios de Usuários": the categories of the user list and
// chart.
class TfrmRelChamUsuario : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRelChamUsuario(const QString& Tipo, QWidget* parent = nullptr);

    // What "&Visualizar" runs for the kind ("RelUsuario", "GrafUsuario");
    // tests put their own.
    using RotinaRelatorio = std::function<void(const QString& Tipo, const TSqlRelUsuarios& Consulta, const TRConfUsuarios& Filtro)>;
    RotinaRelatorio Rotina;
    static void RotinaDoTipo(const QString& Tipo, const TSqlRelUsuarios& Consulta, const TRConfUsuarios& Filtro);

    TRConfUsuarios Filtro() const;
    void Visualizar();
    void Limpar();

    QCheckBox *ckbAdministrador, *ckbSupervisor, *ckbOperador, *ckbConsulta, *ckbNenhum;
    QPushButton *btnVisualizar, *btnLimpar, *btnAjuda, *btnSair;

private:
    QString tipo_;
    bool ocupado_ = false;
};

// Opens the dialog for a kind: right 12, then right 9 (the refusal is raised).
void MostraParametrosRelUsuarios(const QString& Tipo);
// The list (right 12; any error, the refusal too, shown as "Erro no
// Relatório:" and the reason) and the chart.
void MostraRelUsuarios(const QString& Condicao, const QString& Ordem);
void MostraGraficoUsuarios(const QString& Condicao, const TRConfUsuarios& Filtro);

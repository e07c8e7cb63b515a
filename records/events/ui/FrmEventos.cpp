/*
 * The "Controle de Eventos" window, built on TJanelaEventos. It adds seven check boxes that each
 * switch one boolean of the shared event filter and then list the events again. It places these
 * boxes beside the base class's period, order and names groups and its button column. Each time
 * the window is shown, it reapplies the extension hold and the digit limit before listing.
 */
#include "records/events/ui/FrmEventos.h"
#include "core/state/Vek.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

// The column list fixes which model columns this window shows; false builds the base as the events
// window, not the access one.
TfrmEventos::TfrmEventos(QWidget* parent)
    : TJanelaEventos({TModeloEventos::Tipo, TModeloEventos::Local, TModeloEventos::Autorizado, TModeloEventos::Numero,
                      TModeloEventos::Data, TModeloEventos::Hora},
                     false, parent)
{
    setWindowTitle(QStringLiteral("Controle de Eventos"));
    ajuda_ = 12;
    TRConfEventos& f = filtro();
    // Each box is tied to one bool of TRConfEventos through a pointer to member. It starts from
    // the stored value, and a click writes the field back and lists again, so the box and the
    // filter never drift apart.
    const auto caixa = [this](const QString& texto, bool TRConfEventos::*campo, const char* nome) {
        auto* c = new QCheckBox(texto, this);
        c->setObjectName(QString::fromLatin1(nome));
        c->setChecked(filtro().*campo);
        connect(c, &QCheckBox::clicked, this, [this, campo](bool on) {
            filtro().*campo = on;
            AtualizaEventos();
        });
        return c;
    };
    ckbPonto = caixa(QStringLiteral("Pontos"), &TRConfEventos::ExibirPontos, "ckbPonto");
    ckbRonda = caixa(QStringLiteral("Rondas"), &TRConfEventos::ExibirRondas, "ckbRonda");
    ckbAcesso = caixa(QStringLiteral("Acessos"), &TRConfEventos::ExibirAcessos, "ckbAcesso");
    ckbConsumo = caixa(QStringLiteral("Consumos"), &TRConfEventos::ExibirConsumos, "ckbConsumo");
    ckbAlerta = caixa(QStringLiteral("Alerta"), &TRConfEventos::ExibirAlerta, "ckbAlerta");
    ckbAlarme = caixa(QStringLiteral("Alarme"), &TRConfEventos::ExibirAlarme, "ckbAlarme");
    ckbPortas = caixa(QStringLiteral("Portas"), &TRConfEventos::ExibirPortas, "ckbPortas");
    ckbRamal->setText(QStringLiteral("Ramal/Tag"));
    // Authorised-only filtering is not offered here, so it is switched off in the shared filter.
    f.ExibirAutorizado = false;
    // true: a tag number is accepted as well as an extension.
    connect(eRamal, &QLineEdit::editingFinished, this, [this] { ramalEditado(true); });

    auto* filtros = new QGroupBox(QStringLiteral(" Filtros "), this);
    auto* lf = new QGridLayout(filtros);
    QCheckBox* caixas[] = {ckbPonto, ckbRonda, ckbAcesso, ckbConsumo, ckbAlerta, ckbAlarme, ckbPortas};
    // Cell (i % 4, i / 4): the first four boxes fill rows 0–3 of column 0, and the last three fill
    // rows 0–2 of column 1. That leaves (3,1) free for ckbRamal.
    for (int i = 0; i < 7; ++i)
        lf->addWidget(caixas[i], i % 4, i / 4);
    lf->addWidget(ckbRamal, 3, 1);
    lf->addWidget(eRamal, 3, 2);

    auto* topo = new QHBoxLayout;
    topo->addWidget(filtros);
    topo->addWidget(grupoPeriodo());
    topo->addWidget(grupoOrdem());
    topo->addWidget(grupoNomes(QStringLiteral("Agenda\\Cen")));
    topo->addStretch();
    auto* esquerda = new QVBoxLayout;
    esquerda->addLayout(topo);
    esquerda->addWidget(dbgEventos, 1);
    auto* tudo = new QHBoxLayout(this);
    tudo->addLayout(esquerda, 1);
    tudo->addLayout(colunaBotoes());
}

void TfrmEventos::showEvent(QShowEvent* e)
{
    TJanelaEventos::showEvent(e);
    // The hold comes before the digit limit and the listing, so the list is read with the held
    // extension already in the filter. ExibirAutorizado is cleared again because filtro() is one
    // object for every window of this base.
    prendeRamal();
    filtro().ExibirAutorizado = false;
    limitaRamalAoModelo();
    AtualizaEventos();
}

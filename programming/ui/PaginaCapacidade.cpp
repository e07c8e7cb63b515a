/*
 * Lets the user type the rack layout as one digit per position, types 1 to 6 as the legend lists
 * them, with each position's panel coloured by its type. Each digit typed is checked with
 * ValidaCapacidade and adds one to that type's board count in C.Edicao; Backspace or '.' removes
 * one. Mostra sets out the stored counts in type order and enables only the last filled position
 * and the next empty one, so the row fills from left to right. Programar sends the typed digits
 * through ProgramaCapacidade, Limpar zeroes the counts and Cancelar copies them back from
 * C.Vivo(). The model in fbTipo decides how many positions show and which of the three outlines
 * holds them.
 */
#include "programming/ui/PaginaCapacidade.h"

#include "platform/ErrorGuard.h"
#include "programming/commands/Capacidade.h"
#include "pbx/ModeloPabx.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The board count a type digit stands for.
quint16 ContagemPlaca(const TRProgramacoes& e, int Tipo)
{
    // Any type outside 1 to 6 counts as 0 boards.
    switch (Tipo) {
    case 1: return e.fbNumPlacaTcoNormal;
    case 2: return e.fbNumPlacaTcoIdent;
    case 3: return e.fbNumPlacaServicos;
    case 4: return e.fwNumPlacaRal08;
    case 5: return e.fwNumPlacaRal16;
    case 6: return e.fwNumPlacaInterfone;
    default: return 0;
    }
}

void SomaPlaca(TRProgramacoes& e, int Tipo, int Delta)
{
    // The sum is taken as int and floored at 0 before it is cast back to the field's own type. For
    // example, a count of 0 with Delta -1 stays 0.
    const auto soma = [Delta](auto& Campo) { Campo = static_cast<std::decay_t<decltype(Campo)>>(std::max(0, Campo + Delta)); };
    switch (Tipo) {
    case 1: soma(e.fbNumPlacaTcoNormal); break;
    case 2: soma(e.fbNumPlacaTcoIdent); break;
    case 3: soma(e.fbNumPlacaServicos); break;
    case 4: soma(e.fwNumPlacaRal08); break;
    case 5: soma(e.fwNumPlacaRal16); break;
    case 6: soma(e.fwNumPlacaInterfone); break;
    default: break;
    }
}

}

QString TPaginaCapacidade::Cor(int Tipo)
{
    // Entry 0 is the colour of an empty position.
    static const char* const cores[7] = {"silver", "#3c78d8", "#6fa8dc", "#e69138", "#6aa84f", "#38761d", "#a64d79"};
    // A type outside 0 to 6 falls back to entry 0.
    return QString::fromLatin1(cores[Tipo >= 0 && Tipo <= 6 ? Tipo : 0]);
}

TPaginaCapacidade::TPaginaCapacidade(TContextoComandos& C, bool& Preenchimento, QWidget* parent)
    : TPaginaProgramacao(C, Preenchimento, parent)
{
    QGroupBox* gpbCapacidade = Grupo("gpbCapacidade", QStringLiteral(" Capacidade "));
    auto* v = new QVBoxLayout(gpbCapacidade);
    v->addWidget(new QLabel(QStringLiteral("Digite o modelo das placas instaladas na central conforme a legenda abaixo:")));
    auto* legenda = new QGridLayout;
    const QStringList textos = {QStringLiteral("1 - Placa 08 troncos conven."), QStringLiteral("2 - Placa 04 troncos identific."),
                                QStringLiteral("3 - Placa de serviços"),        QStringLiteral("4 - Placa 08 ramais"),
                                QStringLiteral("5 - Placa 16 ramais"),           QStringLiteral("6 - Placa 16 interfones")};
    const char* paineis[6] = {"pnTco08", "pnTco04", "pnServico", "pnRal08", "pnRal16", "pnInterfone"};
    for (int t = 0; t < 6; ++t) {
        auto* p = new QFrame(gpbCapacidade);
        p->setObjectName(QString::fromLatin1(paineis[t]));
        p->setFixedSize(18, 18);
        p->setStyleSheet(QStringLiteral("background:%1;").arg(Cor(t + 1)));
        // Three legend pairs per row. For example, t = 4 puts its panel at row 1, column 2 and its
        // label at column 3.
        legenda->addWidget(p, t / 3, (t % 3) * 2);
        legenda->addWidget(new QLabel(textos[t]), t / 3, (t % 3) * 2 + 1);
    }
    v->addLayout(legenda);
    auto* racks = new QHBoxLayout;
    for (int b = 0; b < 3; ++b) {
        auto* bv = new QFrame(gpbCapacidade);
        bv->setObjectName(QStringLiteral("bvBastidor%1").arg(b));
        bv->setFrameShape(QFrame::Box);
        // Each outline gets an empty grid layout, which Mostra later fills with the position
        // widgets.
        bvBastidores[size_t(b)] = bv;
        auto* g = new QGridLayout(bv);
        racks->addWidget(bv);
        // Outline 0 holds positions 1-5, outline 1 positions 1-10, outline 2
        // all twenty; the model shows one of them.
        Q_UNUSED(g);
    }
    v->addLayout(racks);
    for (int k = 0; k < Posicoes; ++k) {
        // The first edit is named "e01"; the others are made unnamed and then named "Edit"
        // followed by the position number counted from 1.
        QLineEdit* e = Numerico(k == 0 ? "e01" : "", 1, gpbCapacidade);
        if (k > 0)
            e->setObjectName(QStringLiteral("Edit%1").arg(k + 1));
        e->setFixedWidth(28);
        e->setAlignment(Qt::AlignCenter);
        // Every key press in a position goes through eventFilter, and from there to Tecla, rather
        // than straight into the edit.
        e->installEventFilter(this);
        auto* p = new QFrame(gpbCapacidade);
        p->setObjectName(QStringLiteral("Panel%1").arg(k + 1));
        p->setFixedSize(28, 40);
        ePosicoes[size_t(k)] = e;
        pnPosicoes[size_t(k)] = p;
    }
    v->addWidget(new QLabel(
        QStringLiteral("Utilize o \"Backspace\" para apagar uma posição ocupada e \"Tab\" para avançar")));
    v->addWidget(new QLabel(QStringLiteral("OBS: Não sobreponha uma posição que já possui placa instalada.")));
    sbtnCapacidadeProgramar = new QPushButton(QStringLiteral("Programar"), gpbCapacidade);
    sbtnCapacidadeProgramar->setObjectName(QStringLiteral("sbtnCapacidadeProgramar"));
    sbtnLimpar = new QPushButton(QStringLiteral("Limpar"), gpbCapacidade);
    sbtnLimpar->setObjectName(QStringLiteral("sbtnLimpar"));
    sbtnCapacidadeCancelar = new QPushButton(QStringLiteral("Cancelar"), gpbCapacidade);
    sbtnCapacidadeCancelar->setObjectName(QStringLiteral("sbtnCapacidadeCancelar"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(sbtnCapacidadeProgramar);
    botoes->addWidget(sbtnLimpar);
    botoes->addWidget(sbtnCapacidadeCancelar);
    botoes->addStretch();
    v->addLayout(botoes);
    v->addStretch();
    auto* fora = new QVBoxLayout(this);
    fora->addWidget(gpbCapacidade);

    connect(sbtnCapacidadeProgramar, &QPushButton::clicked, this, [this] {
        guard(QStringLiteral("Erro ao programar capacidade da central.\r\nErro: "),
              [&] { ProgramaCapacidade(this->C, TextoRack()); });
        emit Programado();
    });
    // Zeroes the board counts, including the voice, inverter, video and extender boards, in
    // C.Edicao only; nothing is sent. Mostra then shows an empty row.
    connect(sbtnLimpar, &QPushButton::clicked, this, [this] {
        TRProgramacoes& e = this->C.Edicao;
        e.fbNumPlacaTcoNormal = e.fbNumPlacaTcoIdent = e.fbNumPlacaServicos = 0;
        e.fwNumPlacaRal08 = e.fwNumPlacaRal16 = e.fwNumPlacaInterfone = 0;
        e.fbNumPlacaInversao = e.fbNumPlacaVoz = 0;
        e.fbNumPlacas = 0;
        e.fbNumPlacaExtEnlaces = 0;
        Mostra();
    });
    // Copies the same fields back from the live settings without redrawing; Cancelado is emitted
    // for others to act on.
    connect(sbtnCapacidadeCancelar, &QPushButton::clicked, this, [this] {
        TRProgramacoes& e = this->C.Edicao;
        const TRProgramacoes& vivo = this->C.Vivo();
        e.fbNumPlacaTcoNormal = vivo.fbNumPlacaTcoNormal;
        e.fbNumPlacaTcoIdent = vivo.fbNumPlacaTcoIdent;
        e.fbNumPlacaServicos = vivo.fbNumPlacaServicos;
        e.fwNumPlacaRal08 = vivo.fwNumPlacaRal08;
        e.fwNumPlacaRal16 = vivo.fwNumPlacaRal16;
        e.fwNumPlacaInterfone = vivo.fwNumPlacaInterfone;
        e.fbNumPlacaInversao = vivo.fbNumPlacaInversao;
        e.fbNumPlacaVoz = vivo.fbNumPlacaVoz;
        e.fbNumPlacas = vivo.fbNumPlacas;
        e.fbNumPlacaExtEnlaces = vivo.fbNumPlacaExtEnlaces;
        emit Cancelado();
    });
}

int TPaginaCapacidade::visiveis() const
{
    // Any model other than these three gives 0.
    switch (C.Edicao.fbTipo) {
    case CodigoModelo::Serra: return 5;
    case CodigoModelo::Vale: return 10;
    case CodigoModelo::Cume: return 20;
    default: return 0;
    }
}

void TPaginaCapacidade::Mostra()
{
    Preenche([&] {
        const int n = visiveis();
        // The positions sit in the outline of the model.
        const int bastidor = n == 5 ? 0 : n == 10 ? 1 : 2;
        for (int b = 0; b < 3; ++b) {
            // With 0 positions, all three outlines show.
            bvBastidores[size_t(b)]->setVisible(n == 0 || b == bastidor);
            if (n != 0 && b == bastidor) {
                auto* g = static_cast<QGridLayout*>(bvBastidores[size_t(b)]->layout());
                for (int k = 0; k < Posicoes; ++k) {
                    // Ten positions per row, with each panel on the row below its edit. For
                    // example, k = 13 puts the edit at row 2, column 3 and its panel at row 3,
                    // column 3. Adding a widget to a new layout moves it there.
                    g->addWidget(ePosicoes[size_t(k)], (k / 10) * 2, k % 10, Qt::AlignHCenter);
                    g->addWidget(pnPosicoes[size_t(k)], (k / 10) * 2 + 1, k % 10, Qt::AlignHCenter);
                }
            }
        }
        // Every position is first cleared, disabled and greyed; those at or past n are hidden.
        for (int k = 0; k < Posicoes; ++k) {
            ePosicoes[size_t(k)]->clear();
            ePosicoes[size_t(k)]->setEnabled(false);
            ePosicoes[size_t(k)]->setVisible(n == 0 || k < n);
            pnPosicoes[size_t(k)]->setVisible(n == 0 || k < n);
            pnPosicoes[size_t(k)]->setStyleSheet(QStringLiteral("background:%1;").arg(Cor(0)));
        }
        if (n == 0)
            return;
        int k = 0;
        // Counts are set out in type order. For example, with two type-1 boards, one type-4 board
        // and n = 5, positions 0 and 1 get "1", position 2 gets "4", and k ends at 3.
        for (int tipo = 1; tipo <= 6; ++tipo)
            for (int c = 0; c < ContagemPlaca(C.Edicao, tipo) && k < n; ++c, ++k) {
                ePosicoes[size_t(k)]->setText(QString::number(tipo));
                pnPosicoes[size_t(k)]->setStyleSheet(QStringLiteral("background:%1;").arg(Cor(tipo)));
            }
        // Only the last filled position and the next empty one are enabled. With nothing stored,
        // only the first position is enabled.
        if (k == 0) {
            ePosicoes[0]->setEnabled(true);
        } else {
            ePosicoes[size_t(k - 1)]->setEnabled(true);
            if (k < n)
                ePosicoes[size_t(k)]->setEnabled(true);
        }
    });
}

QString TPaginaCapacidade::TextoRack() const
{
    QString texto;
    // Stops at the first empty position. For example, "1", "1", "4", "" gives "114".
    for (QLineEdit* e : ePosicoes) {
        if (e->text().isEmpty())
            break;
        texto += e->text();
    }
    return texto;
}

bool TPaginaCapacidade::Tecla(int Posicao, QChar Tecla)
{
    if (Posicao < 0 || Posicao >= Posicoes)
        return false;
    QLineEdit* e = ePosicoes[size_t(Posicao)];
    QLineEdit* anterior = Posicao > 0 ? ePosicoes[size_t(Posicao - 1)] : nullptr;
    // At the last visible position there is no next one.
    QLineEdit* proxima = Posicao + 1 < std::min(Posicoes, visiveis()) ? ePosicoes[size_t(Posicao + 1)] : nullptr;
    // Clearing greys the panel, hands focus back to the previous position and disables the next
    // one. An empty position returns false with no count changed; otherwise one board of its type
    // is taken off.
    if (Tecla == QLatin1Char('\b') || Tecla == QLatin1Char('.')) {
        pnPosicoes[size_t(Posicao)]->setStyleSheet(QStringLiteral("background:%1;").arg(Cor(0)));
        if (anterior) {
            anterior->setEnabled(true);
            anterior->setFocus();
        }
        if (proxima)
            proxima->setEnabled(false);
        if (e->text().isEmpty())
            return false;
        SomaPlaca(C.Edicao, e->text().toInt(), -1);
        // Inside Preenche, so clearing the text is treated as a redraw and not as an edit.
        Preenche([&] { e->clear(); });
        return true;
    }
    // Any other key returns false.
    if (Tecla < QLatin1Char('1') || Tecla > QLatin1Char('6'))
        return false;
    const int tipo = Tecla.digitValue();
    bool cabe = false;
    // ValidaCapacidade decides whether one more board of this type fits; a refused digit changes
    // nothing.
    guard(QStringLiteral("Erro ao validar capacidade da central.\r\nErro: "),
          [&] { cabe = ValidaCapacidade(C.Edicao, quint8(tipo)); });
    if (!cabe)
        return false;
    if (anterior)
        anterior->setEnabled(false);
    if (proxima) {
        proxima->setEnabled(true);
        proxima->setFocus();
    }
    // A position that already holds a digit only passes focus on; its count and text stay as they
    // were.
    if (!e->text().isEmpty())
        return false;
    SomaPlaca(C.Edicao, tipo, +1);
    pnPosicoes[size_t(Posicao)]->setStyleSheet(QStringLiteral("background:%1;").arg(Cor(tipo)));
    Preenche([&] { e->setText(QString(Tecla)); });
    return true;
}

bool TPaginaCapacidade::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // Only key presses are taken here; all other events go to the base class.
    if (Evento->type() != QEvent::KeyPress)
        return TPaginaProgramacao::eventFilter(Objeto, Evento);
    const auto* k = static_cast<QKeyEvent*>(Evento);
    const auto it = std::find(ePosicoes.begin(), ePosicoes.end(), Objeto);
    // Key presses on anything other than a position are not swallowed.
    if (it == ePosicoes.end())
        return false;
    const int posicao = int(it - ePosicoes.begin());
    // "Tab para avançar": from a position holding a board to the next one;
    // from the empty end of the row on to the buttons.
    if (k->key() == Qt::Key_Tab && !(*it)->text().isEmpty() && posicao + 1 < std::min(Posicoes, visiveis())) {
        ePosicoes[size_t(posicao + 1)]->setEnabled(true);
        ePosicoes[size_t(posicao + 1)]->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Tab in any other case, and Backtab, go to normal focus handling, which moves on to the
    // buttons.
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
        return false;
    // Backspace is mapped to '\b' so that Tecla can handle it like '.'.
    QChar tecla = k->text().isEmpty() ? QChar() : k->text().front();
    if (k->key() == Qt::Key_Backspace)
        tecla = QLatin1Char('\b');
    // The key is swallowed whatever Tecla returns, so a position's text only ever comes from
    // Tecla.
    Tecla(posicao, tecla);
    return true;
}

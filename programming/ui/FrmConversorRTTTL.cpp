/*
 * Loads RTTTL ring-tone text and converts it through TMelodiaRTTTL into notes and byte pairs. It
 * plays the result through TTocadorMelodia, whose callbacks mark a key on TTecladoMelodia and
 * sound it on TSintetizadorNotas, and sends it through a TEnvioMelodia. melodia_ is the state they
 * share: Converter fills it, Play and Enviar read it, and Limpar empties it. Converting and
 * sending are refused while the player is not stopped. MostraConversorRTTTL checks the right,
 * builds the services around a static link object and a file dialog, and runs the window modally.
 */
#include "programming/ui/FrmConversorRTTTL.h"

#include "programming/GanchosProgramacao.h"

#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "programming/EnvioProgramacoes.h"
#include "programming/extcommands/TocadorMelodia.h"
#include "programming/ui/FrmEdicaoTabela.h"
#include "programming/ui/SintetizadorNotas.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Only the key's place in its octave matters: with place 0 as C, places 1, 3, 6, 8 and 10 are the
// black keys.
bool Preta(int Tecla)
{
    switch (Tecla % 12) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10: return true;
    default: return false;
    }
}

// Counts 7 white keys per octave, assuming the range is whole octaves: (107 - 48 + 1) / 12 * 7 =
// 35.
int Brancas() { return (TTecladoMelodia::Ultima - TTecladoMelodia::Primeira + 1) / 12 * 7; }

// The white key a key sits on (a black key: the one to its left).
int IndiceBranca(int Tecla)
{
    // Maps a place in the octave to its white key within that octave, with each black key mapped
    // to the white key on its left. Tecla must lie in Primeira..Ultima. For example, key 61 gives
    // relativa 13, so 1 * 7 + branca[1] = 7, and key 62 gives 7 + 1 = 8.
    static const int branca[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
    const int relativa = Tecla - TTecladoMelodia::Primeira;
    return relativa / 12 * 7 + branca[relativa % 12];
}

}

TTecladoMelodia::TTecladoMelodia(QWidget* Pai) : QWidget(Pai)
{
    setMinimumHeight(60);
}

// 14 pixels per white key: 35 * 14 = 490 wide.
QSize TTecladoMelodia::sizeHint() const { return {Brancas() * 14, 70}; }

void TTecladoMelodia::Pressiona(int Tecla)
{
    // -1 marks no key, which the player's Solta callback uses to unmark.
    tecla_ = Tecla;
    update();
}

void TTecladoMelodia::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // One pixel kept for the last key's right edge.
    const double largura = double(width() - 1) / Brancas();
    const int altura = height() - 1;
    const QColor marcada(80, 140, 230);
    // White keys are drawn first so that the black keys painted in the second loop lie on top of
    // them.
    for (int t = Primeira; t <= Ultima; ++t)
        if (!Preta(t)) {
            const QRectF r(IndiceBranca(t) * largura, 0, largura, altura);
            p.fillRect(r, t == tecla_ ? marcada : Qt::white);
            p.setPen(Qt::black);
            p.drawRect(r);
        }
    for (int t = Primeira; t <= Ultima; ++t)
        if (Preta(t)) {
            // A black key is centred on the right edge of its white key, 0.6 of a white key wide
            // and 0.6 of the height. With largura 14, key 49 (white index 0) starts at 14 - 4.2 =
            // 9.8 and is 8.4 wide.
            const QRectF r((IndiceBranca(t) + 1) * largura - largura * 0.3, 0, largura * 0.6, altura * 0.6);
            p.fillRect(r, t == tecla_ ? marcada : Qt::black);
        }
}

TfrmConversorRTTTL::TfrmConversorRTTTL(Servicos S, QWidget* parent) : QDialog(parent), s_(std::move(S))
{
    setWindowTitle(QStringLiteral("Melodias Personalizadas (Formato RTTTL)"));
    // Without a supplied sender the window makes its own, parented to itself; envioProprio_ keeps
    // that pointer.
    if (!s_.Envio)
        s_.Envio = envioProprio_ = new TEnvioMelodia({}, this);
    auto memo = [this](const char* Nome, bool Leitura) {
        auto* m = new QPlainTextEdit(this);
        m->setObjectName(QString::fromLatin1(Nome));
        m->setReadOnly(Leitura);
        return m;
    };
    // Only the RTTTL text is editable; the two result boxes are read-only output.
    memRTTTL = memo("memRTTTL", false);
    memC = memo("memC", true);
    memB = memo("memB", true);
    auto rotulo = [this](const char* Nome, const QString& Texto) {
        auto* l = new QLabel(Texto, this);
        l->setObjectName(QString::fromLatin1(Nome));
        return l;
    };
    lbNome = rotulo("lbNome", QStringLiteral("Nome: "));
    lbDuracao = rotulo("lbDuracao", QStringLiteral("Duração: "));
    lbOitava = rotulo("lbOitava", QStringLiteral("Oitava: "));
    lbVelocidade = rotulo("lbVelocidade", QStringLiteral("Velocidade: "));
    lbNotas = rotulo("lbNotas", QStringLiteral("Notas: "));
    Teclado = new TTecladoMelodia(this);
    sintetizador_ = new TSintetizadorNotas(this);
    TTocadorMelodia::Servicos ts;
    // Each note played lights its key and sounds its frequency at the given speed.
    ts.Pressiona = [this](const TNotaMelodia& Nota, int Velocidade) {
        Teclado->Pressiona(Nota.Tecla);
        sintetizador_->Pressiona(Nota.Frequencia, Velocidade);
    };
    ts.Solta = [this](int) {
        Teclado->Pressiona(-1);
        sintetizador_->Solta();
    };
    // An empty line from the player clears the note list; any other line is appended to it.
    ts.Lista = [this](const QString& Linha) {
        if (Linha.isEmpty())
            memB->clear();
        else
            memB->appendPlainText(Linha);
    };
    tocador_ = new TTocadorMelodia(std::move(ts), this);

    auto botao = [this](const char* Nome, const QString& Legenda) { return BotaoDialogoTabela(this, Nome, Legenda); };
    btnAbrir = botao("btnAbrir", QStringLiteral("&Abrir"));
    btnConverter = botao("btnConverter", QStringLiteral("&Converter"));
    btnPlay = botao("btnPlay", QStringLiteral("&Play"));
    btnStop = botao("btnStop", QStringLiteral("&Stop"));
    btnEnviar = botao("btnEnviar", QStringLiteral("&Enviar"));
    btnLimpar = botao("btnLimpar", QStringLiteral("&Limpar"));
    btnFechar = botao("btnFechar", QStringLiteral("&Fechar"));
    btnAjuda = botao("btnAjuda", QStringLiteral("A&juda"));

    auto* valores = new QHBoxLayout;
    for (QLabel* l : {lbNome, lbDuracao, lbOitava, lbVelocidade, lbNotas})
        valores->addWidget(l, 1);
    auto* textos = new QGridLayout;
    textos->addWidget(new QLabel(QStringLiteral("Toque RTTTL:"), this), 0, 0);
    textos->addWidget(new QLabel(QStringLiteral("Notas convertidas:"), this), 0, 1);
    textos->addWidget(new QLabel(QStringLiteral("Nota, duração:"), this), 0, 2);
    textos->addWidget(memRTTTL, 1, 0);
    textos->addWidget(memC, 1, 1);
    textos->addWidget(memB, 1, 2);
    textos->setColumnStretch(0, 3);
    textos->setColumnStretch(1, 2);
    textos->setColumnStretch(2, 1);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btnAbrir, btnConverter, btnPlay, btnStop, btnEnviar, btnLimpar})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btnAjuda);
    botoes->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(textos, 1);
    v->addLayout(valores);
    v->addWidget(Teclado);
    v->addLayout(botoes);
    resize(820, 480);

    connect(btnAbrir, &QPushButton::clicked, this, &TfrmConversorRTTTL::Abrir);
    connect(btnConverter, &QPushButton::clicked, this, &TfrmConversorRTTTL::Converter);
    // Play uses the last converted melodia_, not whatever is currently typed in memRTTTL.
    connect(btnPlay, &QPushButton::clicked, this, [this] { tocador_->Toca(melodia_); });
    connect(btnStop, &QPushButton::clicked, this, [this] { tocador_->Para(); });
    connect(btnEnviar, &QPushButton::clicked, this, &TfrmConversorRTTTL::Enviar);
    connect(btnLimpar, &QPushButton::clicked, this, &TfrmConversorRTTTL::Limpar);
    // Help appears only when the hook is set; otherwise the button does nothing.
    connect(btnAjuda, &QPushButton::clicked, this, [] {
        if (GanchosProgramacao.MostraAjuda)
            GanchosProgramacao.MostraAjuda(27);
    });
    // Closing clears first, which also stops any playback.
    connect(btnFechar, &QPushButton::clicked, this, [this] {
        Limpar();
        accept();
    });
}

TfrmConversorRTTTL::~TfrmConversorRTTTL()
{
    // Playback is stopped before the synthesizer goes, so no note callback reaches it afterwards.
    tocador_->Para();
    // Closing the sound output can deliver events to this window: done while it is still whole.
    delete sintetizador_;
}

void TfrmConversorRTTTL::Abrir()
{
    // The chooser starts in the "Melodias" folder under Pasta; an unset chooser or a cancelled
    // choice means nothing is loaded.
    const QString inicial = QDir(s_.Pasta).filePath(QStringLiteral("Melodias"));
    const QString arquivo = s_.EscolheArquivo ? s_.EscolheArquivo(inicial) : QString();
    if (arquivo.isEmpty())
        return;
    QFile f(arquivo);
    // A ring tone is a line of text; a large file is no ring tone.
    if (!f.open(QIODevice::ReadOnly) || f.size() > 64 * 1024) {
        Mensagens().error(QStringLiteral("Não foi possível abrir o arquivo ") + arquivo);
        return;
    }
    // The file is read as UTF-8 and replaces the current text.
    memRTTTL->setPlainText(QString::fromUtf8(f.readAll()));
}

void TfrmConversorRTTTL::Converter()
{
    // melodia_ may be in use by the player, so conversion waits until playback stops.
    if (!tocador_->Parado())
        return;
    guard(QStringLiteral("Erro ao converter toque RTTTL.\r\nErro: "), [&] {
        QStringList valores;
        QString notas;
        melodia_.Converte(memRTTTL->toPlainText(), valores, notas);
        memC->setPlainText(notas);
        // Returns the text after the first "Key=" entry, for example "B=63" gives "63", or empty
        // when the key is absent.
        auto valor = [&](const QString& Chave) {
            for (const QString& v : valores)
                if (v.startsWith(Chave + QLatin1Char('=')))
                    return v.mid(Chave.size() + 1);
            return QString();
        };
        lbNome->setText(QStringLiteral("Nome: ") + valor(QStringLiteral("NOME")));
        lbDuracao->setText(QStringLiteral("Duração: ") + valor(QStringLiteral("D")));
        lbOitava->setText(QStringLiteral("Oitava: ") + valor(QStringLiteral("O")));
        lbVelocidade->setText(QStringLiteral("Velocidade: ") + valor(QStringLiteral("B")));
        lbNotas->setText(QStringLiteral("Notas: ") + QString::number(melodia_.QuantidadeNotas()));
        QStringList pares;
        const QByteArray& b = melodia_.Bytes();
        // The melody bytes are shown two at a time as "note,duration"; an odd final byte is left
        // out. The quint8 casts keep bytes above 127 from showing as negative numbers.
        for (qsizetype i = 0; i + 1 < b.size(); i += 2)
            pares << QStringLiteral("%1,%2").arg(quint8(b[i])).arg(quint8(b[i + 1]));
        memB->setPlainText(pares.join(QLatin1Char('\n')));
    });
}

void TfrmConversorRTTTL::Enviar()
{
    guard(QStringLiteral("Erro ao enviar musica RTTL. Erro: "), [&] {
        // The change right is checked on every send, not only when the window opens.
        if (!VerificaPermissao(DireitoProgramacao, AcaoAlterar))
            NegaAcao();
        // Nothing is sent during playback or when there is no melody.
        if (!tocador_->Parado() || !TTocadorMelodia::TemMelodia(melodia_))
            return;
        // Without the link nothing is sent.
        s_.Envio->Envia(melodia_, s_.EstadoLink ? s_.EstadoLink() : 0);
    });
}

void TfrmConversorRTTTL::Limpar()
{
    // Playback stops before melodia_ is emptied, so later Play and Enviar work on an empty melody.
    tocador_->Para();
    memRTTTL->clear();
    memC->clear();
    memB->clear();
    lbNome->setText(QStringLiteral("Nome: "));
    lbDuracao->setText(QStringLiteral("Duração: "));
    lbOitava->setText(QStringLiteral("Oitava: "));
    lbVelocidade->setText(QStringLiteral("Velocidade: "));
    lbNotas->setText(QStringLiteral("Notas: "));
    melodia_.Limpa();
}

void MostraConversorRTTTL(QWidget* Pai)
{
    guard(QStringLiteral("Erro ao abrir as melodias.\r\nErro: "), [&] {
        if (!VerificaPermissao(DireitoProgramacao, AcaoAbrir))
            NegaAcao();
        // Created on the first call and kept for the rest of the program; EstadoLink reads it at
        // each send.
        static TEnlaceComunicacao enlace;
        TfrmConversorRTTTL::Servicos s;
        s.EstadoLink = [] { return enlace.EstadoLink(); };
        s.Pasta = Paths::dataFolder();
        s.EscolheArquivo = [Pai](const QString& Inicial) {
            return QFileDialog::getOpenFileName(Pai, QStringLiteral("Melodias"), Inicial,
                                                QStringLiteral("Toques RTTTL(*.rtl);;Todos Arquivos(*.*)"));
        };
        // No Envio is set, so the window creates its own sender.
        TfrmConversorRTTTL janela(std::move(s), Pai);
        janela.exec();
    });
}

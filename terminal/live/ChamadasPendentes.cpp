#include "terminal/live/ChamadasPendentes.h"
#include "core/db/BancoDados.h"
#include "core/state/Vek.h"
#include "platform/Clock.h"
#include "terminal/Chamadas.h"
#include "terminal/live/AvisosTerminal.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

constexpr quint32 AssinaturaDiario = 0x56434850;   // "VCHP"
constexpr quint16 VersaoDiario = 1;

// Every field the call log takes; the locality is found again when stored.
void escreveChamada(QDataStream& s, const TChamada& c)
{
    s << c.Tipo << c.Categoria << c.Operadora << c.DDD << c.Descricao << c.Tronco << c.Ramal << c.RamalA
      << c.Usuario << c.Numero << c.Destino << c.Senha << c.Data << c.Hora << c.Duracao << c.Fim << c.Tarifa
      << c.Custo << c.Gravando << c.ArquivoGravacao << c.Cortada << c.Fase << c.Degrau << c.SubSistema
      << c.NumeroDiscado << c.Finalizada << c.RamalLog << c.RamalALog;
}

void leChamada(QDataStream& s, TChamada& c)
{
    s >> c.Tipo >> c.Categoria >> c.Operadora >> c.DDD >> c.Descricao >> c.Tronco >> c.Ramal >> c.RamalA
        >> c.Usuario >> c.Numero >> c.Destino >> c.Senha >> c.Data >> c.Hora >> c.Duracao >> c.Fim >> c.Tarifa
        >> c.Custo >> c.Gravando >> c.ArquivoGravacao >> c.Cortada >> c.Fase >> c.Degrau >> c.SubSistema
        >> c.NumeroDiscado >> c.Finalizada >> c.RamalLog >> c.RamalALog;
}

} // namespace

TChamadasPendentes::TChamadasPendentes()
{
    timer_.setInterval(RetentativaMs);
    connect(&timer_, &QTimer::timeout, this, [this] { TentaNovamente(); });
}

TChamadasPendentes::~TChamadasPendentes() = default;

TChamadasPendentes& ChamadasPendentes()
{
    static TChamadasPendentes p;
    return p;
}

QString ArquivoChamadasPendentes()
{
    return QDir(Vek ? Vek->BaseDados : QString()).filePath(QStringLiteral("ChamadasPendentes.dat"));
}

void TChamadasPendentes::Armazena(std::unique_ptr<TChamada> Chamada)
{
    if (Chamada) {
        fila_.push_back({std::move(Chamada), false});
        diarioEmDia_ = false;
    }
    TentaNovamente();
}

void TChamadasPendentes::TentaNovamente()
{
    while (!fila_.empty()) {
        Pendente& p = fila_.front();
        QStringList falhas;
        TResultadoArmazenamento r = TResultadoArmazenamento::Falhou;
        if (p.DoDiario && BancoAberto() && ExisteChamada(*p.Chamada))
            r = TResultadoArmazenamento::Descartada;   // stored before the last exit
        else
            r = ArmazenaChamada(*p.Chamada, falhas);
        if (r == TResultadoArmazenamento::Falhou) {
            // Reported once per outage; the call waits for the database.
            if (!avisado_)
                AvisaTerminal(falhas.join(QStringLiteral("\r\n"))
                              + QStringLiteral("\r\nA chamada fica guardada e será salva quando o banco voltar."));
            avisado_ = true;
            if (!diarioEmDia_)
                gravaDiario();
            if (!timer_.isActive())
                timer_.start();
            return;
        }
        for (const QString& f : falhas)
            AvisaTerminal(f);
        fila_.erase(fila_.begin());
        diarioEmDia_ = false;
    }
    avisado_ = false;
    timer_.stop();
    if (!diarioEmDia_)
        gravaDiario();
}

void TChamadasPendentes::DefineDiario(const QString& Arquivo)
{
    diario_ = Arquivo;
    arquivoExiste_ = !diario_.isEmpty() && QFile::exists(diario_);
    avisadoDiario_ = false;
    if (arquivoExiste_ && !carregaDiario() && diario_.isEmpty())
        return;
    if (fila_.empty())
        return;
    // Calls of this run that wait already join the file.
    gravaDiario();
    if (!timer_.isActive())
        timer_.start();
}

void TChamadasPendentes::Descarta()
{
    fila_.clear();
    timer_.stop();
    avisado_ = false;
    diarioEmDia_ = true;
}

bool TChamadasPendentes::carregaDiario()
{
    QFile f(diario_);
    if (!f.open(QIODevice::ReadOnly)) {
        AvisaTerminal(QStringLiteral("Erro ao ler as chamadas guardadas.\r\nErro: ") + f.errorString());
        diario_.clear();   // never written over unread
        return false;
    }
    QDataStream s(&f);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 assinatura = 0;
    quint16 versao = 0;
    quint32 total = 0;
    s >> assinatura >> versao >> total;
    std::vector<Pendente> lidas;
    for (quint32 i = 0; i < total && s.status() == QDataStream::Ok; ++i) {
        auto c = std::make_unique<TChamada>();
        leChamada(s, *c);
        lidas.push_back({std::move(c), true});
    }
    if (assinatura != AssinaturaDiario || versao != VersaoDiario || s.status() != QDataStream::Ok || !s.atEnd()) {
        // Kept aside for a person to look at; the journal starts anew.
        const QString aParte = diario_ + QStringLiteral(".danificado-")
            + Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
        f.close();
        const bool movido = QFile::rename(diario_, aParte);
        AvisaTerminal(QStringLiteral("Erro ao ler as chamadas guardadas.\r\nO arquivo ") + diario_
                      + QStringLiteral(" está danificado") + (movido ? QStringLiteral(" e foi guardado como ") + aParte
                                                                       : QStringLiteral(" e foi deixado como está"))
                      + u'.');
        if (!movido)
            diario_.clear();
        arquivoExiste_ = false;
        return false;
    }
    // Older than any call of this run.
    fila_.insert(fila_.begin(), std::make_move_iterator(lidas.begin()), std::make_move_iterator(lidas.end()));
    return true;
}

void TChamadasPendentes::gravaDiario()
{
    if (diario_.isEmpty()) {
        diarioEmDia_ = true;
        return;
    }
    QString erro;
    if (fila_.empty()) {
        if (arquivoExiste_ && QFile::exists(diario_) && !QFile::remove(diario_))
            erro = QStringLiteral("não foi possível apagar ") + diario_;
        else
            arquivoExiste_ = false;
    } else {
        QSaveFile f(diario_);
        bool ok = f.open(QIODevice::WriteOnly);
        if (ok) {
            QDataStream s(&f);
            s.setVersion(QDataStream::Qt_6_0);
            s << AssinaturaDiario << VersaoDiario << quint32(fila_.size());
            for (const Pendente& p : fila_)
                escreveChamada(s, *p.Chamada);
            // A buffered write that fails only when flushed must not replace the file.
            ok = s.status() == QDataStream::Ok && f.flush() && f.commit();
            if (!ok)
                f.cancelWriting();
        }
        if (ok)
            arquivoExiste_ = true;
        else
            erro = f.errorString().isEmpty() ? QStringLiteral("falha ao gravar ") + diario_ : f.errorString();
    }
    diarioEmDia_ = erro.isEmpty();
    if (!erro.isEmpty() && !avisadoDiario_)
        AvisaTerminal(QStringLiteral("Erro ao guardar as chamadas pendentes.\r\nErro: ") + erro);
    avisadoDiario_ = !erro.isEmpty();
}

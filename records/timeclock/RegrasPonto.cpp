/*
 * The time clock's day rules applied to a TPonto working copy, using shifts from TurnosDoPonto.
 * DefineMarcacaoPonto chooses a slot and then runs the flag, total and credit/debit rules in that
 * order. PreenchePontoPadrao fills the row from the schedule and calls the editor's recompute. The
 * two recomputes differ in whether the stored late and early flags are cleared first.
 */
#include "records/timeclock/RegrasPonto.h"
#include "core/util/Util.h"
#include "records/timeclock/TurnosPonto.h"

namespace {

int diferenca(const QTime& inicio, const QTime& fim)
{
    // Invalid ends count as midnight; the DiferencaHoras result is divided by 1000 to give whole
    // seconds.
    return int(DiferencaHoras(inicio.isValid() ? inicio : QTime(0, 0), fim.isValid() ? fim : QTime(0, 0)) / 1000);
}

// A period counts only when both its ends are there.
int periodo(const TPonto& p, int entrada, int saida)
{
    return p.SlotVazio(entrada) || p.SlotVazio(saida) ? 0 : diferenca(p.Slots[size_t(entrada)], p.Slots[size_t(saida)]);
}

} // namespace

bool EhFolgaTurno(const TPontoConf& t, const QDate& Data, int DiaSemana)
{
    // A weekday out of range falls back to Sunday.
    const int dia = DiaSemana >= 1 && DiaSemana <= 7 ? DiaSemana : 1;
    return !t.Trabalha[size_t(dia - 1)] || (t.FERIADOS && EhFeriado(Data));
}

bool EhFolgaPonto(const TPonto& p)
{
    return EhFolgaTurno(TurnosDoPonto().Turno(p.TURNO), p.DATA, p.Dia());
}

void VerificaHorarioPonto(int Slot, TPonto& p)
{
    // The extra slots and days off are never flagged.
    if (Slot < ENTRADA1 || Slot > SAIDA2 || EhFolgaPonto(p))
        return;
    const TPontoConf& t = TurnosDoPonto().Turno(p.TURNO);
    const int h = t.HORA[size_t(Slot)][size_t(p.Dia() - 1)];
    const int v = SegundosHora(p.Slots[size_t(Slot)]);
    // Example: HORA1 08:00 (28800), both tolerances 600: 07:49 (28140) is below 28200 and sets
    // ADIANTADO; 08:11 (29460) is above 29400 and sets ATRASADO.
    if (v < h - t.TOLERA_ABAIXO)
        p.ADIANTADO = true;
    if (v > h + t.TOLERA_ACIMA)
        p.ATRASADO = true;
}

void CalculaTotalDia(TPonto& p, int Slot)
{
    const int p1 = periodo(p, ENTRADA1, SAIDA1);
    const int p2 = periodo(p, ENTRADA2, SAIDA2);
    const int p3 = periodo(p, EXTRA1, EXTRA2);
    // After ENTRADA2 the second period is still open, so only the first counts; -1 and the extra
    // slots count all three.
    switch (Slot) {
    case ENTRADA1:
    case SAIDA1:
    case ENTRADA2: p.TOTAL_DIA = p1; break;
    case SAIDA2: p.TOTAL_DIA = p1 + p2; break;
    default: p.TOTAL_DIA = p1 + p2 + p3; break;
    }
    if (EhFolgaPonto(p)) {
        p.CREDITO = p.TOTAL_DIA;
        p.DEBITO = 0;
    }
}

void CalculaCreditoDebito(TPonto& p)
{
    if (EhFolgaPonto(p))
        return;
    const TPontoConf& t = TurnosDoPonto().Turno(p.TURNO);
    const int total = t.TOTAL[size_t(p.Dia() - 1)];
    // Example: total 08:00 (28800), tolerances 300 each give a margin of 1200; a worked 29700
    // earns no credit, while a worked 30100 earns 1300.
    const int margem = 2 * (t.TOLERA_ACIMA + t.TOLERA_ABAIXO);
    p.CREDITO = p.TOTAL_DIA > total + margem ? p.TOTAL_DIA - total : 0;
    p.DEBITO = p.TOTAL_DIA < total - margem ? total - p.TOTAL_DIA : 0;
}

int DefineMarcacaoPonto(quint8 Tipo, const QTime& Hora, TPonto& p)
{
    const int v = SegundosHora(Hora);
    // Empty slots count as 0, so a punch at exactly 00:00:00 is refused while any slot is empty.
    for (const QTime& s : p.Slots)
        if (SegundosHora(s) == v)
            return -1;
    // Slots pair by rank: ENTRADA1 with SAIDA1, ENTRADA2 with SAIDA2, EXTRA1
    // with EXTRA2. A punch takes the first free slot of its kind, passing over
    // one whose partner would make it a period round midnight longer than the
    // time away beside it (exit 08:00, entry 09:00: 23 h at work, not 1 h
    // out); a night 22:00-02:00 beside 20 h away is a period.
    const bool saida = Tipo == 1;
    int slot = -1;
    for (int entrada = ENTRADA1; entrada < NumSlotsPonto; entrada += 2) {
        const int s = saida ? entrada + 1 : entrada;
        const int par = saida ? entrada : entrada + 1;
        if (!p.SlotVazio(s))
            continue;
        if (!p.SlotVazio(par)) {
            const int inicio = saida ? SegundosHora(p.Slots[size_t(par)]) : v;
            const int fim = saida ? v : SegundosHora(p.Slots[size_t(par)]);
            // fora is the time away running forward from fim to inicio; the other way round, the
            // period would be 24 h minus fora.
            const int fora = inicio - fim;
            if (fim < inicio && 24 * 3600 - fora > fora)
                continue;
        }
        slot = s;
        break;
    }
    if (slot < 0)
        return -1;
    // Stored through HoraSegundos, so any milliseconds of the punch are dropped.
    p.Slots[size_t(slot)] = HoraSegundos(v);
    VerificaHorarioPonto(slot, p);
    CalculaTotalDia(p, slot);
    CalculaCreditoDebito(p);
    return slot;
}

void RecalculaDiaPonto(TPonto& p)
{
    // Flags are cleared here, unlike in RecalculaPontoGravado, so a corrected time can lose its
    // flag.
    p.ATRASADO = false;
    p.ADIANTADO = false;
    CalculaTotalDia(p, -1);
    CalculaCreditoDebito(p);
    for (int s = ENTRADA1; s <= SAIDA2; ++s)
        VerificaHorarioPonto(s, p);
}

void RecalculaPontoGravado(TPonto& p)
{
    for (int s = ENTRADA1; s <= SAIDA2; ++s)
        VerificaHorarioPonto(s, p);
    CalculaTotalDia(p, -1);
    CalculaCreditoDebito(p);
}

bool PreenchePontoPadrao(TPonto& p)
{
    const int dia = DiaSemanaPonto(p.DATA);
    const TPontoConf& t = TurnosDoPonto().Turno(p.TURNO);
    // A weekday of 0 is refused before dia - 1 can index the arrays.
    if (dia == 0 || EhFolgaTurno(t, p.DATA, dia))
        return false;
    for (int s = ENTRADA1; s <= SAIDA2; ++s) {
        if (!p.SlotVazio(s))
            continue;
        const int h = t.HORA[size_t(s)][size_t(dia - 1)];
        // Only empty slots are filled; a slot a user already punched keeps its time.
        p.Slots[size_t(s)] = h ? HoraSegundos(h) : QTime();
    }
    RecalculaDiaPonto(p);
    return true;
}

int TotalDiaTurno(const QTime& Entrada1, const QTime& Saida1, const QTime& Entrada2, const QTime& Saida2)
{
    return diferenca(Entrada1, Saida1) + diferenca(Entrada2, Saida2);
}

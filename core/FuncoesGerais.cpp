/*
 * Helpers for CPF and CNPJ numbers, fixed-width bank-file fields, date codes, text cleanup, and
 * calls to the operating system and the desktop mail program. Readers throw ErroConversao on bad
 * input, while formatters hand the text back unchanged when it doesn't have the expected shape.
 * The only shared state is the error display slot returned by exibicaoErro. DefinirExibicaoErro
 * fills that slot, and mostrarErro, which EnviarEmailMAPI uses, consults it before falling back to
 * a message box or a log warning.
 */
#include "FuncoesGerais.h"
#include "money/TypedNumber.h"

#include "mail/DesktopMail.h"
#include "os/ComputerName.h"
#include "os/SystemClock.h"
#include "ui/Dialogs.h"
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>
#include <algorithm>

namespace {

// Only ASCII 0 to 9 count; other Unicode digits are rejected.
bool ehDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Tira do começo e do fim os brancos e caracteres de controle.
QString aparar(const QString &texto)
{
    qsizetype ini = 0;
    qsizetype fim = texto.size();
    while (ini < fim && texto[ini].unicode() <= 0x20)
        ++ini;
    while (fim > ini && texto[fim - 1].unicode() <= 0x20)
        --fim;
    // When every character is blank, ini reaches fim and the result is empty.
    return texto.mid(ini, fim - ini);
}

// Dígito verificador de CPF e CNPJ: 0 quando o resto da soma por 11 é menor
// que 2, senão 11 menos o resto.
int digitoVerificador(int soma)
{
    // For a sum of 162 the remainder is 8, which gives 3.
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

// Os caracteres de um CPF ou CNPJ que valem como número: para o CPF só os
// dígitos; para o CNPJ também as letras maiúsculas da raiz alfanumérica.
bool ehCaractereCNPJ(QChar c)
{
    // Only uppercase A to Z count; lowercase letters are rejected.
    return ehDigito(c) || (c >= u'A' && c <= u'Z');
}

// Tira de um texto na forma formatada (separadores nas posições dadas, a
// partir de 1) ou na forma corrida os caracteres do número; vazio quando o
// texto não está em nenhuma das duas formas.
QString caracteresDoDocumento(const QString &texto, int tamanhoCorrido,
                              const QList<QPair<int, QChar>> &separadores)
{
    // Text already at the unformatted length is returned as is, without checking its characters;
    // the callers check them.
    if (texto.size() == tamanhoCorrido)
        return texto;
    // For a CPF, "111.444.777-35" has 14 = 11 + 3 characters, with '.' at positions 4 and 8 and
    // '-' at 12, so it yields "11144477735". Partly formatted text, such as text missing one dot,
    // matches neither length and gives an empty result.
    if (texto.size() != tamanhoCorrido + separadores.size())
        return {};
    for (const auto &[posicao, separador] : separadores)
        if (texto[posicao - 1] != separador)
            return {};
    // Copies every character whose 1-based position is not a separator position.
    QString numero;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        bool ehSeparador = false;
        for (const auto &sep : separadores)
            ehSeparador = ehSeparador || sep.first == i + 1;
        if (!ehSeparador)
            numero += texto[i];
    }
    return numero;
}

QDate dataZero()
{
    return QDate(1899, 12, 30);
}

// Um número de `tamanho` dígitos lido no lugar, sem cópia (um arquivo de
// retorno tem milhares de datas); o texto inteiro vai na mensagem de erro.
int lerNumero(QStringView texto, qsizetype inicio, qsizetype tamanho)
{
    // The span is checked before reading, so text shorter than the field throws instead of reading
    // past its end.
    if (inicio + tamanho > texto.size())
        throw ErroConversao(QStringLiteral("'%1' não é uma data válida").arg(texto));
    int valor = 0;
    for (const QChar c : texto.mid(inicio, tamanho)) {
        if (!ehDigito(c))
            throw ErroConversao(QStringLiteral("'%1' não é uma data válida").arg(texto));
        // Digits accumulate from left to right: "07" gives 0 and then 7.
        valor = valor * 10 + (c.unicode() - u'0');
    }
    return valor;
}

QDate montarData(int ano, int mes, int dia, QStringView original)
{
    // QDate rejects impossible combinations, such as month 13 or day 31 in a 30-day month, which
    // lerNumero's digit check cannot catch.
    const QDate data(ano, mes, dia);
    if (!data.isValid())
        throw ErroConversao(QStringLiteral("'%1' não é uma data válida").arg(original));
    return data;
}

// Só brancos (ou nada), ou os `tamanho` zeros: data nenhuma.
bool dataVazia(QStringView texto, qsizetype tamanho)
{
    // The zero case needs the exact field length. For a six-character field, "00000" is not
    // treated as empty; it goes on to parsing and throws there. An empty text counts as blank
    // because the loop never runs.
    bool zeros = texto.size() == tamanho;
    bool brancos = true;
    for (const QChar c : texto) {
        zeros = zeros && c == u'0';
        brancos = brancos && c.unicode() <= 0x20;
    }
    return brancos || zeros;
}

std::function<void(const QString &)> &exibicaoErro()
{
    // A function-local static, created on first use and shared by every call, so a handler
    // installed once stays in place for all later errors.
    static std::function<void(const QString &)> exibir;
    return exibir;
}

void mostrarErro(const QString &mensagem)
{
    // An installed handler takes precedence. An empty std::function tests false and falls through
    // to the default.
    if (const auto &exibir = exibicaoErro()) {
        exibir(mensagem);
        return;
    }
    // A message box appears only when the running application is a QApplication. With a core-only
    // application or no application, qobject_cast yields null and the message goes to qWarning.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(), mensagem);
    else
        qWarning("%s", qPrintable(mensagem));
}

} // namespace

// ---------------------------------------------------------------- CPF e CNPJ

QString FormatarCPF(const QString &texto)
{
    // Only digits are kept, so any separators are accepted. Anything other than 11 digits is
    // returned unchanged.
    const QString d = SomenteNumeros(texto);
    if (d.size() != 11)
        return texto;
    return d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
}

QString FormatarCNPJ(const QString &texto)
{
    auto formatar = [](const QString &d) {
        return d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
    };
    const QString digitos = SomenteNumeros(texto);
    // A purely numeric CNPJ is formatted from its digits alone, whatever separators surrounded
    // them.
    if (digitos.size() == 14)
        return formatar(digitos);
    // O CNPJ alfanumérico tem letras maiúsculas nas doze primeiras posições;
    // os dígitos verificadores são sempre dígitos.
    QString d;
    // Keeps digits and uppercase letters and drops lowercase letters and punctuation. For example,
    // "12.ABC.345/01DE-35" gives "12ABC34501DE35", which is then formatted back into the same
    // shape.
    for (QChar c : texto)
        if (ehCaractereCNPJ(c))
            d += c;
    if (d.size() != 14 || !ehDigito(d[12]) || !ehDigito(d[13]))
        return texto;
    return formatar(d);
}

bool ValidarCPF(const QString &texto)
{
    // Accepts only the plain 11-character form or the exact dotted form with '-' before the last
    // two characters.
    const QString n = caracteresDoDocumento(texto, 11, {{4, u'.'}, {8, u'.'}, {12, u'-'}});
    if (n.size() != 11)
        return false;
    for (QChar c : n)
        if (!ehDigito(c))
            return false;
    auto valor = [&](int i) { return n[i].unicode() - u'0'; };
    int soma = 0;
    // Worked example "11144477735": weights 10..2 on the first nine digits sum to 162, giving 3.
    // Weights 11..2 on the first ten digits, that 3 included, sum to 204, remainder 6, giving 5.
    // Both match, so the CPF is valid.
    for (int i = 0; i < 9; ++i)
        soma += valor(i) * (10 - i);
    const int dv1 = digitoVerificador(soma);
    soma = 0;
    for (int i = 0; i < 10; ++i)
        soma += valor(i) * (11 - i);
    const int dv2 = digitoVerificador(soma);
    return dv1 == valor(9) && dv2 == valor(10);
}

bool ValidarCNPJ(const QString &texto)
{
    // The separators sit at 1-based positions 3, 7, 11 and 16 of the 18-character form.
    const QString n = caracteresDoDocumento(texto, 14, {{3, u'.'}, {7, u'.'}, {11, u'/'}, {16, u'-'}});
    if (n.size() != 14)
        return false;
    for (int i = 0; i < 12; ++i)
        if (!ehCaractereCNPJ(n[i]))
            return false;
    if (!ehDigito(n[12]) || !ehDigito(n[13]))
        return false;
    // Cada caractere vale o seu código menos 48: os dígitos o próprio valor,
    // as letras da raiz alfanumérica de 17 (A) a 42 (Z).
    auto valor = [&](int i) { return n[i].unicode() - 48; };
    static const int pesos1[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int pesos2[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    int soma = 0;
    // The second pass weighs thirteen characters, including the stated first check digit.
    for (int i = 0; i < 12; ++i)
        soma += valor(i) * pesos1[i];
    const int dv1 = digitoVerificador(soma);
    soma = 0;
    for (int i = 0; i < 13; ++i)
        soma += valor(i) * pesos2[i];
    const int dv2 = digitoVerificador(soma);
    return dv1 == valor(12) && dv2 == valor(13);
}

// ---------------------------------------------------- campos de largura fixa

QString CompletarDireita(const QString &texto, int largura)
{
    // The text is trimmed before padding, and truncation cuts longer text to exactly largura
    // characters. "  ABC " at width 5 gives "ABC  ", and "ABCDEFG" gives "ABCDE".
    if (largura <= 0)
        return {};
    return aparar(texto).leftJustified(largura, u' ', true);
}

QString CompletarEsquerda(const QString &texto, int largura)
{
    // There is no truncation, so text longer than largura stays whole and can exceed the field. A
    // largura of zero or less returns the trimmed text.
    return aparar(texto).rightJustified(largura, u' ', false);
}

QString CompletarZeros(const QString &texto, int largura)
{
    if (largura <= 0)
        return {};
    // Pads on the left with '0', then keeps the rightmost largura characters, so longer text loses
    // its leading characters: "12345" at width 3 gives "345". No trimming is done here.
    return texto.rightJustified(largura, u'0', false).right(largura);
}

QString FormatarValor(int largura, Currency valor)
{
    const QString texto = valor.toString(2, false); // "1234,50", "-1,50"
    const qsizetype virgula = texto.indexOf(u',');
    // The integer part takes largura - 2 places, and the two decimals follow without the comma.
    // 1234,50 at width 10 gives "00001234" + "50" = "0000123450".
    return CompletarZeros(texto.left(virgula), largura - 2) + texto.mid(virgula + 1, 2);
}

Currency ArredondarValor(Currency valor)
{
    return valor.roundedToCents();
}

// --------------------------------------------------------------------- datas

QString DataDDMMAA(const QDate &data)
{
    return (data.isNull() ? dataZero() : data).toString(QStringLiteral("ddMMyy"));
}

QString DataDDMMAAAA(const QDate &data)
{
    return (data.isNull() ? dataZero() : data).toString(QStringLiteral("ddMMyyyy"));
}

QDate LerDataDDMMAA(QStringView texto)
{
    // Blank text, or exactly six zeros, returns a null date before any digit is read.
    if (dataVazia(texto, 6))
        return {};
    const int dia = lerNumero(texto, 0, 2);
    const int mes = lerNumero(texto, 2, 2);
    const int ano = lerNumero(texto, 4, 2);
    // Two-digit years 00 to 50 fall in the 2000s, and 51 to 99 in the 1900s: 50 gives 2050 and 51
    // gives 1951. Characters after the sixth are never read.
    return montarData(ano <= 50 ? 2000 + ano : 1900 + ano, mes, dia, texto);
}

QDate LerDataDDMMAAAA(QStringView texto)
{
    if (dataVazia(texto, 8))
        return {};
    const int dia = lerNumero(texto, 0, 2);
    const int mes = lerNumero(texto, 2, 2);
    const int ano = lerNumero(texto, 4, 4);
    // The four-digit year is taken as is; characters after the eighth are not read.
    return montarData(ano, mes, dia, texto);
}

QDate LerDataDDMMAA(const QString &texto) { return LerDataDDMMAA(QStringView(texto)); }
QDate LerDataDDMMAAAA(const QString &texto) { return LerDataDDMMAAAA(QStringView(texto)); }

bool LerDataDigitada(const QString &texto, QDate &data)
{
    // a regra única de leitura de datas digitadas
    bool vazia = false;
    const std::optional<QDate> lida = readTypedDate(texto, &vazia);
    // data is always overwritten, with the date read or with a null date, so callers cannot rely
    // on its previous value.
    data = lida.value_or(QDate());
    return vazia || lida.has_value();
}

QString TextoPeriodoInvertido(const QString &periodo, const QDate &inicio, const QDate &fim)
{
    const QString formato = QStringLiteral("dd/MM/yyyy");
    return QStringLiteral("%1: a data final (%2) é anterior à data inicial (%3).")
        .arg(periodo.trimmed(), fim.toString(formato), inicio.toString(formato));
}

bool ConferirPeriodo(const QString &periodo, const QDate &inicio, const QDate &fim, QWidget *caixaFinal)
{
    // Equal dates pass, and a missing or invalid date on either side skips the comparison
    // entirely.
    if (!inicio.isValid() || !fim.isValid() || fim >= inicio) return true;
    Dialogs::error(TextoPeriodoInvertido(periodo, inicio, fim));
    // Focus moves only when a final box was passed.
    if (caixaFinal) caixaFinal->setFocus(Qt::OtherFocusReason);
    return false;
}

bool ConferirFaixa(const QString &faixa, const std::optional<Currency> &inicio, const std::optional<Currency> &fim,
                   int casas, QWidget *caixaFinal)
{
    // Only operator< on Currency is used, so equal bounds pass.
    if (!inicio || !fim || !(*fim < *inicio)) return true;
    Dialogs::error(QStringLiteral("%1: o valor final (%2) é menor que o valor inicial (%3).")
                       .arg(faixa.trimmed(), fim->toString(casas), inicio->toString(casas)));
    if (caixaFinal) caixaFinal->setFocus(Qt::OtherFocusReason);
    return false;
}

int MesDaData(const QDate &data)
{
    // A null date reports the month of dataZero, which is 12.
    return (data.isNull() ? dataZero() : data).month();
}

// --------------------------------------------------------------------- texto

QString RemoverAcentos(const QString &texto)
{
    QString r = texto;
    // um acento digitado como marca separada ("e" + U+0301) junta-se à letra
    // e sai com ela; uma marca sem letra acentuada que a receba cai
    if (std::any_of(r.cbegin(), r.cend(), [](QChar c) { return c.category() == QChar::Mark_NonSpacing; })) {
        // Normalization runs only when a nonspacing mark is present. NFC composes a letter and its
        // mark into one precomposed character, which the table below can then map, and any marks
        // left uncomposed are removed.
        r = r.normalized(QString::NormalizationForm_C);
        r.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    }
    // Each range maps to the base letter shown and keeps its case; characters outside the listed
    // ranges are left unchanged.
    for (QChar &c : r) {
        const char16_t u = c.unicode();
        if (u >= 192 && u <= 196) c = u'A';
        else if (u == 199) c = u'C';
        else if (u >= 200 && u <= 203) c = u'E';
        else if (u >= 204 && u <= 207) c = u'I';
        else if (u >= 210 && u <= 214) c = u'O';
        else if (u >= 217 && u <= 220) c = u'U';
        else if (u >= 224 && u <= 228) c = u'a';
        else if (u == 231) c = u'c';
        else if (u >= 232 && u <= 235) c = u'e';
        else if (u >= 236 && u <= 239) c = u'i';
        else if (u >= 242 && u <= 246) c = u'o';
        else if (u >= 249 && u <= 252) c = u'u';
    }
    return r;
}

QString SomenteNumeros(const QString &texto)
{
    QString r;
    // Keeps only ASCII digits, in their original order; text with no digits gives an empty string.
    for (QChar c : texto)
        if (ehDigito(c))
            r += c;
    return r;
}

QString TrocarCaractere(const QString &texto, QChar de, QChar para)
{
    QString r = texto;
    // Every occurrence is replaced on a copy; the argument itself is not modified.
    r.replace(de, para);
    return r;
}

// ------------------------------------------------------- sistema operacional

QString NomeComputador()
{
    return computerName();
}

void AcertarRelogio(const QDateTime &dataHora)
{
    SystemClock::setLocalTime(dataHora);
}

bool EnviarEmailMAPI(const QString &endereco, const QString &assunto, const QString &texto,
                     bool exibir, const QStringList &anexos)
{
    // O programa de correio sempre mostra a mensagem pronta para o envio.
    Q_UNUSED(exibir);
    DesktopMail::Message mensagem;
    mensagem.address = endereco;
    mensagem.subject = assunto;
    mensagem.body = texto;
    // A path that is missing or names a directory is left out silently rather than failing the
    // whole send.
    for (const QString &arquivo : anexos)
        if (QFileInfo(arquivo).isFile())
            mensagem.attachments << arquivo;

    const int resultado = DesktopMail::send(mensagem);
    // Only Success returns true. A user cancel returns false with no message, and any other code
    // is shown through mostrarErro, which uses an installed handler when there is one.
    if (resultado == DesktopMail::Success)
        return true;
    if (resultado != DesktopMail::UserAbort)
        mostrarErro(QStringLiteral("Ocorreu um erro inesperado!\nCódigo: %1").arg(resultado));
    return false;
}

void DefinirExibicaoErro(std::function<void(const QString &)> exibir)
{
    // Moving an empty function in restores the default display in mostrarErro.
    exibicaoErro() = std::move(exibir);
}

LinhaCmc7 LerLinhaCmc7(const QString &linha)
{
    // mid takes zero-based offsets, so offset 1 is position 2 of the line.
    return {linha.mid(1, 3), linha.mid(4, 4), linha.mid(13, 6), linha.mid(26, 6)};
}

#pragma once
// Layouts as a user allowed to edit layouts could store them: nested without
// end, as the layout's XML and as an expression.
#include <QByteArray>
#include <QString>

// A layout named `nome` whose detail band holds sub-reports `niveis` deep,
// each in the one before, written whole (every element closed).
inline QByteArray leiauteSubRelatoriosAninhados(int niveis, const QString &nome)
{
    const QByteArray abre = "<item type=\"subReport\" x=\"0\" y=\"0\" width=\"10\" height=\"5\">"
                            "<section><band type=\"detail\" height=\"5\">";
    const QByteArray fecha = "</band></section></item>";
    QByteArray xml = "<?xml version=\"1.0\"?><report format=\"1\" name=\"" + nome.toUtf8()
                     + "\"><section><band type=\"detail\" height=\"5\">";
    xml.reserve(xml.size() + qsizetype(niveis) * (abre.size() + fecha.size()) + 64);
    for (int i = 0; i < niveis; ++i) xml += abre;
    for (int i = 0; i < niveis; ++i) xml += fecha;
    return xml + "</band></section></report>";
}

// `n` opening brackets around 1, each closed.
inline QString expressaoParenteses(int n, bool fechar = true)
{
    return QString(n, QLatin1Char('(')) + QLatin1Char('1') + (fechar ? QString(n, QLatin1Char(')')) : QString());
}

/*
 * Grows a random family tree to an exact head count and writes it as GEDCOM text, or imports that
 * text into a diagram. The asked size and depth first become a marriage chance; couples then raise
 * families generation by generation until the count is reached. Persons collect their family links
 * while the tree grows and the FAM records gather in a text of their own, so the INDI records are
 * written only once the tree is complete. One random generator feeds both stages, so adding,
 * dropping or moving a draw changes what follows it.
 */
#include "bench/common/FamilyTreeGenerator.h"

#include "interchange/GedcomImport.h"
#include "interchange/GedcomReader.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace relmap::bench {

namespace {

// splitmix64: the same numbers on every platform and standard library.
class Random
{
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next()
    {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // The range is the divisor, so it must be above zero; results run from 0 to range - 1.
    int below(int range) { return int(next() % uint64_t(range)); }
    // Keeps the top 53 bits, as many as a double holds exactly, so the result can be 0 but never
    // 1.
    double unit() { return double(next() >> 11) / double(1ULL << 53); }

private:
    uint64_t state_;
};

constexpr double kRemarriage = 0.08;
// The mean of the draw 2 + below(4) in FamilyTreeGedcom. The two must change together, or
// MarriageChance aims at the wrong size.
constexpr double kChildrenMean = 3.5; // two to five

// The chance that a child marries and has children of its own, chosen so that the tree reaches
// its size in about the asked number of generations.
double MarriageChance(int persons, int roots, int generations)
{
    // Expected head count for chance p, with second marriages counted as 1.08 families per couple.
    // For 2 roots and p = 0.5 the sum starts at 4, the first round adds 2 * 5.75 = 11.5, and the
    // next round has 2 * 1.89 = 3.78 couples.
    auto total = [&](double p) {
        const double families = 1 + kRemarriage;
        const double growth = kChildrenMean * families * p;
        const double perCouple = kChildrenMean * families * (1 + p) + kRemarriage;
        double couples = roots, sum = 2.0 * roots;
        for (int g = 1; g < generations && sum < persons; ++g) {
            sum += couples * perCouple;
            couples *= growth;
        }
        return sum;
    };
    double low = 0.05, high = 1.0;
    // Bisection works because the total grows with p. The result is the smallest chance from 0.05
    // up that reaches the size, or 1 if even that falls short.
    for (int i = 0; i < 40; ++i) {
        const double mid = (low + high) / 2;
        (total(mid) < persons ? low : high) = mid;
    }
    return high;
}

struct Person
{
    bool male = false;
    int year = 0;
    QByteArray surname;
    QByteArray links; // FAMC and FAMS lines
};

// First names are drawn with below(10), so this table and the next must each keep at least ten
// entries.
const char *const kMaleNames[] = {"John", "William", "James", "Karl", "Pierre", "Jan", "Hans", "Lars", "Piotr", "Giovanni"};
const char *const kFemaleNames[] = {"Mary", "Anna", "Elisabeth", "Marie", "Johanna", "Catherine", "Margaret", "Ingrid", "Sofia", "Rosa"};
const char *const kSurnames[] = {"Smith", "Miller", "Schmidt", "Dubois", "Jansen", "Novak", "Rossi", "Larsen", "Kowalski", "Taylor", "Meyer", "Fischer"};
const char *const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

} // namespace

QByteArray FamilyTreeGedcom(const FamilyTreeOptions &options)
{
    const int persons = std::max(options.persons, 2);
    Random random(options.seed * 0x2545F4914F6CDD1DULL + 1);
    const int roots = std::max(1, persons / 5000);
    const double marriage = MarriageChance(persons, roots, std::max(options.generations, 2));

    std::vector<Person> people;
    people.reserve(size_t(persons));
    QByteArray families;
    int familyCount = 0;

    auto add = [&](bool male, int year, QByteArray surname) {
        people.push_back({male, year, std::move(surname), {}});
        return int(people.size()); // ids from 1
    };
    auto outsider = [&](bool male, int year) {
        return add(male, year + random.below(9) - 4, kSurnames[random.below(std::size(kSurnames))]);
    };
    // Tested before every add, which is what keeps the head count exact.
    auto full = [&] { return int(people.size()) >= persons; };

    struct Couple
    {
        int husband, wife;
    };
    std::vector<Couple> generation;
    for (int r = 0; r < roots && !full(); ++r) {
        const int year = 1600 + random.below(30);
        const int husband = add(true, year, kSurnames[random.below(std::size(kSurnames))]);
        if (full())
            break;
        generation.push_back({husband, outsider(false, year)});
    }

    // One family: its FAM record, the links of its members, and the children's own marriages.
    auto family = [&](Couple couple, std::vector<Couple> &next) {
        const QByteArray id = "F" + QByteArray::number(++familyCount);
        QByteArray record = "0 @" + id + "@ FAM\n1 HUSB @I" + QByteArray::number(couple.husband) + "@\n1 WIFE @I" +
                            QByteArray::number(couple.wife) + "@\n";
        // Ids start at 1, so a person sits at index id - 1. Someone married twice collects two
        // FAMS lines.
        people[couple.husband - 1].links += "1 FAMS @" + id + "@\n";
        people[couple.wife - 1].links += "1 FAMS @" + id + "@\n";
        const int base = std::max(people[couple.husband - 1].year, people[couple.wife - 1].year);
        record += "1 MARR\n2 DATE " + QByteArray::number(base + 20 + random.below(8)) + "\n";
        const int children = 2 + random.below(4);
        for (int k = 0; k < children && !full(); ++k) {
            const bool male = random.below(2) == 0;
            // Siblings come in order of birth year: the first is born at base + 22 to 24, the
            // second at base + 24 to 26. The surname is passed by value, so it survives the vector
            // growing inside add.
            const int child = add(male, base + 22 + 2 * k + random.below(3), people[couple.husband - 1].surname);
            record += "1 CHIL @I" + QByteArray::number(child) + "@\n";
            people[child - 1].links += "1 FAMC @" + id + "@\n";
            // The child just added may have taken the last place, leaving none for a partner.
            if (full() || random.unit() >= marriage)
                continue;
            const int partner = outsider(!male, people[child - 1].year);
            next.push_back(male ? Couple{child, partner} : Couple{partner, child});
            if (!full() && random.unit() < kRemarriage) {
                // Both couples go into next, so the child heads two families. The second partner
                // is born 1 to 9 years after the child.
                const int second = outsider(!male, people[child - 1].year + 5);
                next.push_back(male ? Couple{child, second} : Couple{second, child});
            }
        }
        families += record;
    };
    // Couples still waiting when the count is reached get no FAM record. With 2 persons the file
    // holds one root couple and no family.
    while (!full() && !generation.empty()) {
        std::vector<Couple> next;
        for (const Couple &couple : generation)
            family(couple, next);
        generation = std::move(next);
    }
    // A tree whose lines died out early is topped up with further root couples.
    while (!full()) {
        std::vector<Couple> next;
        const int husband = add(true, 1600, "Root");
        if (!full())
            family({husband, outsider(false, 1600)}, next);
        // Walks by index because family appends to the vector being walked; the couple is passed
        // by value, so a reallocation does not disturb it.
        for (size_t i = 0; i < next.size() && !full(); ++i)
            family(next[i], next);
    }

    QByteArray out = "0 HEAD\n1 SOUR RELMAP_BENCH\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n";
    out.reserve(qsizetype(people.size()) * 260 + families.size());
    for (size_t i = 0; i < people.size(); ++i) {
        const Person &p = people[i];
        const QByteArray number = QByteArray::number(qulonglong(i + 1));
        const auto &names = p.male ? kMaleNames : kFemaleNames;
        out += "0 @I" + number + "@ INDI\n1 NAME " + names[random.below(10)] + " /" + p.surname + "/\n1 SEX " +
               (p.male ? "M" : "F") + "\n1 BIRT\n2 DATE " + QByteArray::number(1 + random.below(28)) + " " +
               kMonths[random.below(12)] + " " + QByteArray::number(p.year) + "\n2 PLAC Town " +
               QByteArray::number(random.below(400)) + ", County " + QByteArray::number(random.below(40)) + "\n";
        // Death comes 30 to 89 years after birth, so the latest possible year is 1929 + 89 = 2018.
        if (p.year < 1930)
            out += "1 DEAT\n2 DATE " + QByteArray::number(p.year + 30 + random.below(60)) + "\n";
        if (random.below(4) == 0)
            out += "1 NOTE Worked as a farmer near the town of " + QByteArray::number(random.below(400)) +
                   ".\n2 CONT Moved with the family later in life.\n";
        // Uses no random draw, so the persons and families are the same with or without pictures.
        // FamilyTreeDiagram relies on this when it clears the file name.
        if (!options.pictureFile.isEmpty() && int(i) < options.picturedPersons)
            out += "1 OBJE\n2 FILE " + options.pictureFile + "\n2 FORM png\n";
        out += p.links;
    }
    return out + families + "0 TRLR\n";
}

MyDiagram FamilyTreeDiagram(const FamilyTreeOptions &options)
{
    FamilyTreeOptions withoutPictures = options;
    withoutPictures.pictureFile.clear();
    QString error;
    const auto document = gedcom::GedcomReader::Read(FamilyTreeGedcom(withoutPictures), &error);
    auto imported = document ? gedcom::ImportDocument(*document, {}, &error) : std::nullopt;
    // Reached when either reading or importing fails; the exception carries the text left in
    // error.
    if (!imported)
        throw std::runtime_error(error.toStdString());
    return std::move(imported->diagram);
}

} // namespace relmap::bench

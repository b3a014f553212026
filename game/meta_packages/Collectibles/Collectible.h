/*
 * Keeps each amount in a progress record and layers composite and random behaviour over that.
 * Building takes two steps: a collectible is constructed on its record, then composites get the
 * full list through FillComposites and keep plain pointers into it. A collect is checked against
 * the limits unless it is soft, bounded, stored in the record and then announced. Random
 * collectibles keep their pending draw until it is handed out, so what is displayed beforehand is
 * what is given. Records and contained collectibles are not owned here and must outlive their use.
 */
#pragma once
// Everything the player owns in an amount: the coins, each skin, packs, shop categories. A collectible is
// built on its progress record (which points at its configuration) and raises amountChanged with the delta
// of every collect.

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "game/meta_packages/Collectibles/CollectibleRecords.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace engine {
class Sprite;
class Template;
}  // namespace engine

namespace OstrelPackages::Meta::Collectibles {

class ICollectible;

// An icon, a colour and an amount, for a widget that shows a collectible.
struct DisplayInformation {
    std::shared_ptr<engine::Sprite> icon;
    // An empty one, as a random collectible with nothing to hand out returns, has no icon, a clear
    // colour and an amount of 0.
    engine::Color color = engine::Color::Clear();
    double amount = 0.0;
};

class ICollectible {
public:
    virtual ~ICollectible() = default;

    virtual int Id() const = 0;
    virtual const std::string& Name() const = 0;
    virtual double Amount() const = 0;
    // Stores without any event.
    virtual void SetAmount(double value) = 0;
    virtual const std::shared_ptr<engine::Sprite>& Icon() const = 0;
    virtual engine::Color Color() const = 0;
    virtual const std::shared_ptr<engine::Template>& Template() const = 0;
    virtual const std::vector<int>& Tags() const = 0;
    virtual bool IsMaxedOut() const = 0;
    virtual double MaxAmount() const = 0;
    // (the collectible, the delta).
    engine::Event<ICollectible&, double> amountChanged;
    virtual bool CanCollect(double delta) const = 0;
    virtual void CollectDelta(double delta, bool isSoftCollect) = 0;
    virtual DisplayInformation GetDisplayInformation() const = 0;
    virtual void Reset() = 0;
    virtual void Dispose() = 0;
};

// The pointers refer to entries of the list passed to FillComposites, so that list's collectibles
// must stay alive as long as the composite uses them.
class ICompositeCollectible {
public:
    virtual ~ICompositeCollectible() = default;
    virtual const std::vector<ICollectible*>& Collectibles() const = 0;
    virtual void FillComposites(const std::vector<ICollectible*>& all) = 0;
};

// Free of the configuration type, so that NextCollectible can recognise a random fallback by a
// dynamic_cast whatever its configuration is.
class IRandomCollectible {
public:
    virtual ~IRandomCollectible() = default;
    virtual ICollectible* Next() = 0;
    virtual ICollectible* Last() const = 0;
    virtual ICollectible* Fallback() const = 0;
};

// Looks the icon and the template up by name in their resource folders; empty when nothing is named so.
std::shared_ptr<engine::Sprite> FindSkinIcon(const std::string& name);
std::shared_ptr<engine::Template> FindSkinTemplate(const std::string& name);

// Implements the amount rules for one configuration type. Getters fall back to neutral values when
// there is no record or configuration, so they can still be called after Dispose.
template <class C>
class AbstractCollectible : public ICollectible {
public:
    // Keeps the record's address, so the record must not move or go away before Dispose. Refresh
    // is virtual, but called from a constructor it runs this class's version, not an override
    // further down.
    explicit AbstractCollectible(CollectibleProgress<C>& record) : progress(&record) { Refresh(); }

    // Null after Dispose, or when the record points at no configuration; callers have to check.
    C* Config() const { return progress ? progress->config : nullptr; }
    CollectibleProgress<C>* Progress() const { return progress; }

    int Id() const override { return Config() ? Config()->id : 0; }
    const std::string& Name() const override {
        static const std::string none;
        return Config() ? Config()->name : none;
    }
    double Amount() const override { return progress ? progress->amount : 0.0; }
    void SetAmount(double value) override {
        if (progress) progress->amount = value;
    }
    const std::shared_ptr<engine::Sprite>& Icon() const override { return m_Icon; }
    engine::Color Color() const override { return m_Color; }
    const std::shared_ptr<engine::Template>& Template() const override { return m_Template; }
    const std::vector<int>& Tags() const override {
        static const std::vector<int> none;
        return Config() ? Config()->labels : none;
    }
    // Without a configuration the maximum is 0, so an amount of 0 already counts as maxed out.
    bool IsMaxedOut() const override { return Amount() >= MaxAmount(); }
    double MaxAmount() const override { return Config() ? Config()->maxAmount : 0.0; }

    virtual void Refresh();
    // Both limits are inclusive: at 3 of 10 a delta of 7 or -3 passes, while 8 or -4 does not. A
    // NaN delta fails the last comparison and is refused.
    bool CanCollect(double delta) const override {
        const double after = Amount() + delta;
        if (after < 0.0) return false;
        return after <= MaxAmount();
    }
    double ApplyBoundaries(double value) const {
        // NaN would pass through the clamp and end up in the record, so the current amount is kept
        // instead.
        if (std::isnan(value)) return Amount();
        // The inner max keeps the upper bound from falling below 0, because std::clamp is
        // undefined when its bounds are reversed.
        return std::clamp(value, 0.0, std::max(0.0, MaxAmount()));
    }
    // Stores the bound amount; with `notify`, raises the unclamped one.
    void ForceSet(double amount, bool notify) {
        SetAmount(ApplyBoundaries(amount));
        if (notify) amountChanged.Raise(*this, amount);
    }
    // A hard collect that would leave the range is refused whole, without an event; a soft one is
    // cut to fit. At 8 of 10 with a delta of 5, hard changes nothing, while soft stores 10 and
    // raises 5, the delta asked for and not the 2 that fitted.
    void CollectDelta(double delta, bool isSoftCollect) override {
        if (std::isnan(delta)) return;
        if (!isSoftCollect && !CanCollect(delta)) return;
        // Notification is off because ForceSet would raise the amount, whereas listeners of a
        // collect get the delta. Storing first lets them read the new amount.
        ForceSet(Amount() + delta, false);
        amountChanged.Raise(*this, delta);
    }
    DisplayInformation GetDisplayInformation() const override { return {m_Icon, m_Color, Amount()}; }
    // Resets the record only: no event is raised, and icon, colour and template stay.
    void Reset() override {
        if (progress) progress->Reset();
    }
    // Lets go of the record without changing it, so the saved amount survives. Clearing the event
    // drops its listeners.
    void Dispose() override {
        progress = nullptr;
        m_Icon.reset();
        m_Template.reset();
        amountChanged.Clear();
    }

protected:
    // Not owned; null once disposed.
    CollectibleProgress<C>* progress;
    engine::Color m_Color = engine::Color::White();
    std::shared_ptr<engine::Sprite> m_Icon;
    std::shared_ptr<engine::Template> m_Template;
};

// Parses an HTML colour into `color`, leaving it as it is when the text does not parse.
void ParseCollectibleColor(const std::string& text, engine::Color& color);

template <class C>
void AbstractCollectible<C>::Refresh() {
    const C* config = Config();
    if (!config) return;
    // An empty name keeps the current icon, but a name that is not found replaces it with null.
    // The template below follows the same rule.
    if (!config->icon.empty()) m_Icon = FindSkinIcon(config->icon);
    if (!config->template_.empty()) m_Template = FindSkinTemplate(config->template_);
    ParseCollectibleColor(config->color, m_Color);
}

class Collectible final : public AbstractCollectible<CollectibleConfig> {
public:
    using AbstractCollectible::AbstractCollectible;
};

template <class C>
class AbstractCompositeCollectible : public AbstractCollectible<C>, public ICompositeCollectible {
public:
    using AbstractCollectible<C>::AbstractCollectible;
    const std::vector<ICollectible*>& Collectibles() const override { return m_Collectibles; }
    // The collectibles of `all` listed in the configuration's ids, in list order; ids without one are left out.
    void FillComposites(const std::vector<ICollectible*>& all) override {
        m_Collectibles.clear();
        // Configuration types without a list of ids compile to an empty result here, leaving the
        // subclass to choose its contents, as Category does by tag.
        if constexpr (requires(const C& c) { c.collectiblesIds; }) {
            if (const C* config = this->Config())
                for (int id : config->collectiblesIds)
                    for (ICollectible* candidate : all)
                        if (candidate->Id() == id) {
                            m_Collectibles.push_back(candidate);
                            // The first collectible with the id wins. An id listed twice in the
                            // configuration is still added twice.
                            break;
                        }
        }
    }
    void Dispose() override {
        m_Collectibles.clear();
        AbstractCollectible<C>::Dispose();
    }

protected:
    // Not owned: these point into the list given to FillComposites.
    std::vector<ICollectible*> m_Collectibles;
};

// A pack: one collect hands out each contained collectible's configured amount.
class Pack final : public AbstractCompositeCollectible<PackConfig> {
public:
    using AbstractCompositeCollectible::AbstractCompositeCollectible;
    const std::vector<int>& CollectiblesAmounts() const;
    // Each contained collectible with its own amount, the ids paired as configured (ids without a collectible
    // and ids without an amount are left out, logged once when the pack is filled).
    void FillComposites(const std::vector<ICollectible*>& all) override;
    void CollectDelta(double delta, bool isSoftCollect) override;
    const std::vector<std::pair<ICollectible*, int>>& Contents() const { return m_Contents; }

private:
    // Kept apart from m_Collectibles, whose positions do not line up with the configured amounts
    // once an id is missing.
    std::vector<std::pair<ICollectible*, int>> m_Contents;
};

// A composite collectible that hands out one of its contained collectibles, chosen by RandomPick, per unit.
template <class C>
class RandomCollectible : public AbstractCompositeCollectible<C>, public IRandomCollectible {
public:
    // The same record is held twice: the base sees it as plain progress, m_Random reaches its
    // nextId and lastId.
    RandomCollectible(RandomCollectibleProgress<C>& record)
        : AbstractCompositeCollectible<C>(record), m_Random(&record) {}

    void FillComposites(const std::vector<ICollectible*>& all) override {
        AbstractCompositeCollectible<C>::FillComposites(all);
        // Comes after the base call because the saved ids are resolved among the contents it has
        // just gathered.
        FillLinks(all);
    }
    ICollectible* Next() override { return NextCollectible(); }
    ICollectible* Last() const override { return m_Last; }
    ICollectible* Fallback() const override { return m_Fallback; }
    virtual ICollectible* RandomPick() = 0;

    // Draws once and keeps the result until RandomCollect clears it, so repeated calls agree.
    ICollectible* NextCollectible() {
        if (m_Next) return m_Next;
        m_Next = RandomPick();
        // Saving the id lets FillLinks restore this draw later instead of making a new one. A
        // fallback chosen below is not saved.
        if (m_Next && m_Random) m_Random->nextId = m_Next->Id();
        if (!m_Next) {
            // A fallback that is itself random supplies its own next collectible. The comparison
            // with this stops a collectible that is its own fallback from calling itself without
            // end.
            auto* random = dynamic_cast<IRandomCollectible*>(m_Fallback);
            m_Next = random && random != this ? random->Next() : m_Fallback;
        }
        return m_Next;
    }
    // Hands out Next (softly, one unit) and records it as the last.
    void RandomCollect() {
        ICollectible* next = Next();
        if (!next) {
            engine::Log::Error("Collectible {} has nothing to hand out and no fallback", this->Id());
            return;
        }
        // Handed out softly, so a full collectible does not refuse it. Next is cleared only
        // afterwards, so listeners of this collect still see it as pending.
        next->CollectDelta(1.0, true);
        m_Last = next;
        m_Next = nullptr;
        if (m_Random) {
            m_Random->lastId = next->Id();
            // 0 stands for no pending draw; FillLinks ignores it.
            m_Random->nextId = 0;
        }
    }
    void CollectDelta(double delta, bool isSoftCollect) override {
        if (std::isnan(delta)) return;
        if (!isSoftCollect && !this->CanCollect(delta)) return;
        // Bounds the number of draws to [0, maximum]. A delta of 2.7 with a maximum of 10 gives
        // two draws, as i = 3 exceeds 2.7; a negative delta gives none.
        const double n = this->ApplyBoundaries(delta);
        for (int i = 1; i <= n; ++i) {
            AbstractCollectible<C>::CollectDelta(delta, isSoftCollect);
            RandomCollect();
        }
    }
    DisplayInformation GetDisplayInformation() const override {
        // Asking what to display may make the pending draw and write its id to the record, hence
        // the const_cast. The reward shown is then the one handed out next.
        ICollectible* next = const_cast<RandomCollectible*>(this)->Next();
        return next ? next->GetDisplayInformation() : DisplayInformation{};
    }
    void Dispose() override {
        m_Next = m_Last = m_Fallback = nullptr;
        m_Random = nullptr;
        AbstractCompositeCollectible<C>::Dispose();
    }

protected:
    // The fallback, next and last collectibles from the records' ids.
    void FillLinks(const std::vector<ICollectible*>& all) {
        m_Fallback = m_Next = m_Last = nullptr;
        // Only configurations that provide a fallback are searched for one. It is looked up in the
        // whole list, since it need not be among the contents.
        if constexpr (std::is_base_of_v<IFallbackProvider, C>)
            if (const C* config = this->Config())
                for (ICollectible* candidate : all)
                    if (candidate->Id() == config->FallbackId()) {
                        m_Fallback = candidate;
                        break;
                    }
        if (!m_Random) return;
        for (ICollectible* candidate : this->m_Collectibles) {
            // The test against 0 keeps an unset id from matching a collectible without a
            // configuration, whose Id() is 0. A saved id no longer among the contents leaves the
            // link null, so the next request draws again.
            if (m_Random->nextId != 0 && candidate->Id() == m_Random->nextId) m_Next = candidate;
            if (m_Random->lastId != 0 && candidate->Id() == m_Random->lastId) m_Last = candidate;
        }
    }

    // Not owned; the same record as progress, and null after Dispose.
    RandomCollectibleProgress<C>* m_Random;
    ICollectible* m_Next = nullptr;
    ICollectible* m_Last = nullptr;
    ICollectible* m_Fallback = nullptr;
};

// A shop page: the non-category collectibles carrying its main tag.
class Category final : public RandomCollectible<CategoryConfig> {
public:
    // Keeps a third, category-typed pointer to the same record for the purchase count and the used
    // collectible.
    explicit Category(CategoryProgress& record) : RandomCollectible(record), m_Category(&record) {}

    // The category's own labels serve as its filter: the first is the main tag, the second narrows
    // it, and 0 means there is none.
    int MainTag() const { return Tags().empty() ? 0 : Tags()[0]; }
    int SecondaryTag() const { return Tags().size() < 2 ? 0 : Tags()[1]; }
    int Row() const { return Config() ? Config()->row : 0; }
    int Column() const { return Config() ? Config()->column : 0; }
    float Multiplier() const { return Config() ? Config()->multiplier : 1.0f; }
    const std::string& PurchasableText() const;
    int CurrencyId() const { return Config() ? Config()->currencyId : 0; }
    // A currency id of 0 marks a page that cannot be bought from.
    bool IsPurchasable() const { return CurrencyId() != 0; }
    int NumberOfPurchaseDone() const { return m_Category ? m_Category->numberOfPurchaseDone : 0; }
    int UsedCollectibleId() const { return m_Category ? m_Category->usedCollectibleId : 0; }

    void FillComposites(const std::vector<ICollectible*>& all) override;
    ICollectible* CurrentlyUsedCollectible() const;
    // Stores just the id, without checking that the collectible is on this page; if it is not,
    // CurrentlyUsedCollectible returns null.
    void SelectCollectible(const ICollectible& collectible) {
        if (m_Category) m_Category->usedCollectibleId = collectible.Id();
    }
    bool IsMaxedOut() const override;
    ICollectible* RandomPick() override;
    void CollectDelta(double delta, bool isSoftCollect) override;
    // Drops the category's own pointer before the base drops its two, so no accessor reaches the
    // record afterwards.
    void Dispose() override {
        m_Category = nullptr;
        RandomCollectible::Dispose();
    }

private:
    CategoryProgress* m_Category;
};

}  // namespace OstrelPackages::Meta::Collectibles

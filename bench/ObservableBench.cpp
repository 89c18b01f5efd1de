// What a value change costs: one Set reaching N subscribers, and a change rippling down a chain of
// derived values. Subscribers do as little as possible so the numbers are the plumbing itself.
#include "engine/core/DerivedValue.h"
#include "engine/core/EventStream.h"
#include "engine/core/ObservableValue.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

void ObservableSetNotifies(benchmark::State& state)
{
    engine::ObservableValue<int> value(0);
    int64_t sum = 0;
    std::vector<engine::Subscription> subscriptions;
    for (int64_t i = 0; i < state.range(0); ++i)
    {
        subscriptions.push_back(value.Subscribe([&sum](int v) { sum += v; }));
    }
    int next = 1;
    for (auto _ : state)
    {
        value.Set(next++); // always differs, so every Set notifies everyone
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ObservableSetNotifies)->Arg(1)->Arg(10)->Arg(100);

void ObservableSetEqualIsSilent(benchmark::State& state)
{
    engine::ObservableValue<int> value(7);
    int64_t sum = 0;
    auto sub = value.Subscribe([&sum](int v) { sum += v; });
    for (auto _ : state)
    {
        value.Set(7);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(ObservableSetEqualIsSilent);

// root -> d1 -> d2 -> ... -> dN, each adding one; one subscriber at the end.
void ObservableDerivedChain(benchmark::State& state)
{
    engine::ObservableValue<int> root(0);
    std::vector<std::unique_ptr<engine::DerivedValue<int>>> chain;
    const engine::ReadOnlyValue<int>* previous = &root;
    for (int64_t i = 0; i < state.range(0); ++i)
    {
        const engine::ReadOnlyValue<int>& source = *previous;
        chain.push_back(
            std::make_unique<engine::DerivedValue<int>>([&source] { return source.Value() + 1; }, source));
        previous = chain.back().get();
    }
    int64_t sum = 0;
    auto sub = previous->Subscribe([&sum](int v) { sum += v; });
    int next = 1;
    for (auto _ : state)
    {
        root.Set(next++);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ObservableDerivedChain)->Arg(1)->Arg(10);

void ObservableEventPublish(benchmark::State& state)
{
    engine::EventStream<int> hits;
    int64_t sum = 0;
    std::vector<engine::Subscription> subscriptions;
    for (int64_t i = 0; i < state.range(0); ++i)
    {
        subscriptions.push_back(hits.Subscribe([&sum](int v) { sum += v; }));
    }
    for (auto _ : state)
    {
        hits.Publish(3);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ObservableEventPublish)->Arg(10);

} // namespace
